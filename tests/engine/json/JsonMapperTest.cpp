// The record mapper: what each kind of body reads as, the failures and their messages, and
// writing records back (order, escapes, numbers) so that they read again unchanged.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapper.h"

using engine::Field;
using engine::FromJson;
using engine::JsonFields;
using engine::JsonStatus;
using engine::ToJson;

namespace {

// The smallest record, used both alone and nested in LoginResponse. Tests build it by position, as
// in UserDTO{9, "Zé", ""}, so the order of the members matters as well as the order in Fields().
struct UserDTO {
    int id = 0;
    std::string nome;
    std::optional<std::string> apelido;  // absent differs from empty
    bool operator==(const UserDTO&) const = default;
    // Pairs each JSON key with a member pointer. The order of this list, not that of the members,
    // is the order ToJson writes in.
    static constexpr auto Fields() {
        return JsonFields(Field("id", &UserDTO::id), Field("nome", &UserDTO::nome),
                          Field("apelido", &UserDTO::apelido));
    }
};

// One member for each kind of number the mapper has to bound differently, plus a bool. The tests
// fill it by position, so a member added or moved here changes what ItemDTO{1, 2.5, 0.1f, true, 3}
// means.
struct ItemDTO {
    int64_t big = 0;
    double preco = 0;
    float peso = 0;
    bool ativo = false;
    uint32_t quantidade = 0;
    bool operator==(const ItemDTO&) const = default;
    static constexpr auto Fields() {
        return JsonFields(Field("big", &ItemDTO::big), Field("preco", &ItemDTO::preco),
                          Field("peso", &ItemDTO::peso), Field("ativo", &ItemDTO::ativo),
                          Field("quantidade", &ItemDTO::quantidade));
    }
};

// Brings together the shapes a field can take: plain values, an optional record, lists of optional
// records and of plain values, a fixed-size list and a list of lists. Each default is what a test
// expects when the key is absent or null.
struct LoginResponse {
    bool ok = false;
    std::string msg;
    int id_usuario = 0;
    std::string auth_token;
    // A default other than zero, so that a field left alone (7) can be told from one that was
    // reset or written as 0.
    int comDefault = 7;
    std::optional<UserDTO> user;
    // The optional element lets a null entry stay absent. The elements of numeros have no such
    // state, so a null there becomes 0.
    std::vector<std::optional<ItemDTO>> items;
    std::vector<int> numeros;
    std::array<int, 3> slots{};
    std::vector<std::vector<int>> grelha;
    bool operator==(const LoginResponse&) const = default;
    static constexpr auto Fields() {
        using R = LoginResponse;
        return JsonFields(Field("ok", &R::ok), Field("msg", &R::msg),
                          Field("id_usuario", &R::id_usuario), Field("auth_token", &R::auth_token),
                          Field("comDefault", &R::comDefault), Field("user", &R::user),
                          Field("items", &R::items), Field("numeros", &R::numeros),
                          Field("slots", &R::slots), Field("grelha", &R::grelha));
    }
};

// A record that extends another's field list.
struct ExtendedUser : UserDTO {
    std::vector<std::string> vencedores;
    // vector<bool> packs its elements and hands out proxies rather than bool references, so it
    // exercises a path that the other lists do not.
    std::vector<bool> marcas;
    // Hides UserDTO::Fields(), so the base list has to be joined in by hand. It goes first, which
    // puts id, nome and apelido ahead of the new keys when writing; the base's member pointers
    // work on the derived record too.
    static constexpr auto Fields() {
        return std::tuple_cat(UserDTO::Fields(),
                              JsonFields(Field("vencedores", &ExtendedUser::vencedores),
                                         Field("marcas", &ExtendedUser::marcas)));
    }
};

using Check = std::function<void(const LoginResponse&)>;

}  // namespace

// Each body is read into a record of its own and handed to its check, so no case sees values from
// another. A failed ASSERT inside a check leaves only that lambda and the loop goes on, while one
// in the loop itself ends the test.
TEST(JsonMapper, ReadsBodiesIntoRecords) {
    struct Case {
        const char* body;
        Check check;
    } cases[] = {
        {R"({"ok":true,"msg":"Bem-vindo","id_usuario":42,"auth_token":"abc"})",
         [](const LoginResponse& r) {
             EXPECT_TRUE(r.ok);
             EXPECT_EQ(r.msg, "Bem-vindo");
             EXPECT_EQ(r.id_usuario, 42);
             EXPECT_EQ(r.auth_token, "abc");
             // The body has no comDefault, so the member initialiser's 7 is still there.
             EXPECT_EQ(r.comDefault, 7);
             EXPECT_FALSE(r.user.has_value());
             EXPECT_TRUE(r.items.empty());
         }},
        // undeclared keys, of any type, are ignored; names match exactly (case included)
        {R"({"OK":true,"Msg":"x","extra":{"a":[1,{"b":null}]},"ok2":false})",
         [](const LoginResponse& r) { EXPECT_EQ(r, LoginResponse{}); }},
        {R"({})", [](const LoginResponse& r) { EXPECT_EQ(r, LoginResponse{}); }},
        // null keeps the default, like an absent key
        {R"({"comDefault":null,"msg":null,"user":null,"items":null,"ok":null})",
         [](const LoginResponse& r) { EXPECT_EQ(r, LoginResponse{}); }},
        // whole numbers written as decimals read into integers
        {R"({"id_usuario":1.0,"comDefault":1e2})",
         [](const LoginResponse& r) {
             EXPECT_EQ(r.id_usuario, 1);
             // 1e2 is parsed as a floating number, yet its value, 100, is whole and in range. What
             // counts is the value, not the notation: 1.5 for the same kind of field is a failure
             // in the test of failures.
             EXPECT_EQ(r.comDefault, 100);
         }},
        {R"({"id_usuario":-2147483648,"comDefault":2147483647})",
         [](const LoginResponse& r) {
             // Both ends of the 32-bit range are accepted; one step further, -2147483649, fails.
             EXPECT_EQ(r.id_usuario, std::numeric_limits<int>::min());
             EXPECT_EQ(r.comDefault, std::numeric_limits<int>::max());
         }},
        {R"({"user":{"id":5,"nome":"Ana","apelido":""}})",
         [](const LoginResponse& r) {
             ASSERT_TRUE(r.user.has_value());
             EXPECT_EQ(r.user->id, 5);
             EXPECT_EQ(r.user->nome, "Ana");
             // An empty string in the body gives an optional that holds "", not an empty optional.
             // The next case shows null giving the empty one.
             EXPECT_EQ(r.user->apelido, std::optional<std::string>(""));
         }},
        {R"({"user":{"nome":"Rui","apelido":null}})",
         [](const LoginResponse& r) {
             ASSERT_TRUE(r.user.has_value());
             // Defaults apply inside a nested record as well: the body gives user no id, so it
             // keeps 0.
             EXPECT_EQ(r.user->id, 0);
             EXPECT_FALSE(r.user->apelido.has_value());
         }},
        // a null entry of a list of optional records is an absent entry, in its place
        {R"({"items":[{"preco":2.5,"ativo":true},null,{"quantidade":4294967295}]})",
         [](const LoginResponse& r) {
             ASSERT_EQ(r.items.size(), 3u);
             ASSERT_TRUE(r.items[0].has_value());
             EXPECT_EQ(r.items[0]->preco, 2.5);
             EXPECT_TRUE(r.items[0]->ativo);
             EXPECT_FALSE(r.items[1].has_value());
             ASSERT_TRUE(r.items[2].has_value());
             // 2^32 - 1, the largest value of the field, which would not fit a signed 32-bit
             // integer on the way.
             EXPECT_EQ(r.items[2]->quantidade, 4294967295u);
         }},
        // integers of 64 bits keep every digit, beyond what a double holds
        {R"({"items":[{"big":9007199254740993},{"big":-9223372036854775808},)"
         R"({"big":9223372036854775807}]})",
         [](const LoginResponse& r) {
             ASSERT_EQ(r.items.size(), 3u);
             // This is 2^53 + 1. Passing through a double would round it to 9007199254740992, so
             // the integer has to stay an integer from the parser to the field.
             EXPECT_EQ(r.items[0]->big, 9007199254740993LL);
             EXPECT_EQ(r.items[1]->big, std::numeric_limits<int64_t>::min());
             EXPECT_EQ(r.items[2]->big, std::numeric_limits<int64_t>::max());
         }},
        // float and double fields take any number
        {R"({"items":[{"preco":3,"peso":0.1},{"preco":-1e-300,"peso":-2}]})",
         [](const LoginResponse& r) {
             EXPECT_EQ(r.items[0]->preco, 3.0);
             // Compared with 0.1f, the float nearest to 0.1, because the double 0.1 is a different
             // value.
             EXPECT_EQ(r.items[0]->peso, 0.1f);
             EXPECT_EQ(r.items[1]->preco, -1e-300);
             EXPECT_EQ(r.items[1]->peso, -2.0f);
         }},
        // a null in a list of plain values is the value's default, in its place
        {R"({"numeros":[1,null,3],"grelha":[[1],[],null,[2,3]]})",
         [](const LoginResponse& r) {
             EXPECT_EQ(r.numeros, (std::vector<int>{1, 0, 3}));
             // The null entry becomes an empty list and keeps its place, so four entries in the
             // body give four rows and [2,3] is still at index 3.
             EXPECT_EQ(r.grelha, (std::vector<std::vector<int>>{{1}, {}, {}, {2, 3}}));
         }},
        // a fixed-size list reads what fits and keeps the rest
        {R"({"slots":[1,2,3,4]})",
         [](const LoginResponse& r) {
             // The fourth entry has no slot and is dropped without making the read fail.
             EXPECT_EQ(r.slots, (std::array<int, 3>{1, 2, 3}));
         }},
        {R"({"slots":[9,null]})",
         [](const LoginResponse& r) {
             // Entry 0 is read, the null at index 1 gives 0, and index 2, which the body does not
             // reach, keeps its initial 0.
             EXPECT_EQ(r.slots, (std::array<int, 3>{9, 0, 0}));
         }},
        {"{\"msg\":\"a\\u00e7\\u00e3o \\\"x\\\" \\n\\ud83d\\ude00\"}",
         [](const LoginResponse& r) { EXPECT_EQ(r.msg, "ação \"x\" \n\xF0\x9F\x98\x80"); }},
        {"\xEF\xBB\xBF{\"ok\":true}", [](const LoginResponse& r) { EXPECT_TRUE(r.ok); }},
        {" \n {\"ok\":true} \n", [](const LoginResponse& r) { EXPECT_TRUE(r.ok); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto read = FromJson<LoginResponse>(c.body);
        ASSERT_EQ(read.status, JsonStatus::Ok) << read.message;
        EXPECT_TRUE(read.message.empty());
        c.check(*read);
    }
}

// Empty is a third outcome beside Ok and Failed: there is no record, but no message either. A
// caller therefore has to check the status before using the record. The blanks tried are the four
// JSON allows; a vertical tab is not one of them and is a parse error in the next test.
TEST(JsonMapper, EmptyBodiesYieldNoRecordWithoutFailing) {
    for (const char* body : {"", "   ", "\r\n\t ", "null", " null "}) {
        auto read = FromJson<LoginResponse>(body);
        EXPECT_EQ(read.status, JsonStatus::Empty) << '"' << body << '"';
        EXPECT_TRUE(read.IsEmpty());
        EXPECT_FALSE(read.record.has_value());
        EXPECT_TRUE(read.message.empty());
    }
}

// Three sources of failure are covered: text that does not parse, a value of the wrong type, and a
// number its field cannot hold. The field is given as a path from the root, with dots for nested
// records and indices from zero, so items[1].preco is the second item's price. When the body
// itself has the wrong type there is no field to name and the suffix is absent.
TEST(JsonMapper, FailuresCarryTheParserDescriptionAndTheField) {
    struct Case {
        const char* body;
        const char* message;  // the whole message, or its start when it ends in "..."
    } cases[] = {
        {"<html><body>500</body></html>", "parse error: ..."},
        {R"({"ok":true)", "parse error: ..."},
        {R"({"ok":true} trailing)", "parse error: ..."},
        {"{\"msg\":\"\xC3\x28\"}", "parse error: ..."},  // broken UTF-8
        {"\v{}", "parse error: ..."},
        {"[1,2]", "[json.exception.type_error.302] type must be object, but is array"},
        {"42", "[json.exception.type_error.302] type must be object, but is number"},
        {R"("texto")", "[json.exception.type_error.302] type must be object, but is string"},
        {"true", "[json.exception.type_error.302] type must be object, but is boolean"},
        {R"({"id_usuario":1.5})", "number 1.5 is not a whole number (field id_usuario)"},
        {R"({"id_usuario":"1"})",
         "[json.exception.type_error.302] type must be number, but is string (field id_usuario)"},
        {R"({"id_usuario":true})",
         "[json.exception.type_error.302] type must be number, but is boolean (field id_usuario)"},
        {R"({"id_usuario":3000000000})",
         "number 3000000000 is out of range for a 32-bit integer (field id_usuario)"},
        {R"({"id_usuario":-2147483649})",
         "number -2147483649 is out of range for a 32-bit integer (field id_usuario)"},
        {R"({"id_usuario":3e9})",
         "number 3000000000.0 is out of range for a 32-bit integer (field id_usuario)"},
        {R"({"ok":1})",
         "[json.exception.type_error.302] type must be boolean, but is number (field ok)"},
        {R"({"ok":"true"})",
         "[json.exception.type_error.302] type must be boolean, but is string (field ok)"},
        {R"({"msg":5})",
         "[json.exception.type_error.302] type must be string, but is number (field msg)"},
        {R"({"msg":{}})",
         "[json.exception.type_error.302] type must be string, but is object (field msg)"},
        {R"({"user":"x"})",
         "[json.exception.type_error.302] type must be object, but is string (field user)"},
        {R"({"user":{"id":"7"}})",
         "[json.exception.type_error.302] type must be number, but is string (field user.id)"},
        {R"({"user":{"apelido":false}})",
         "[json.exception.type_error.302] type must be string, but is boolean (field "
         "user.apelido)"},
        {R"({"items":{}})",
         "[json.exception.type_error.302] type must be array, but is object (field items)"},
        {R"({"items":[{},{"preco":"x"}]})",
         "[json.exception.type_error.302] type must be number, but is string (field "
         "items[1].preco)"},
        {R"({"items":[7]})",
         "[json.exception.type_error.302] type must be object, but is number (field items[0])"},
        {R"({"items":[{"quantidade":-1}]})",
         "number -1 is out of range for a 32-bit unsigned integer (field items[0].quantidade)"},
        {R"({"items":[{"quantidade":1.5}]})",
         "number 1.5 is not a whole number (field items[0].quantidade)"},
        {R"({"items":[{"peso":1e39}]})",
         "number 1e+39 is out of range for a 32-bit float (field items[0].peso)"},
        {R"({"items":[{"big":9223372036854775808}]})",
         "number 9223372036854775808 is out of range for a 64-bit integer (field items[0].big)"},
        {R"({"items":[{"big":1e19}]})",
         "number 1e+19 is out of range for a 64-bit integer (field items[0].big)"},
        {R"({"numeros":[1,"2"]})",
         "[json.exception.type_error.302] type must be number, but is string (field numeros[1])"},
        {R"({"grelha":[[1],[2,false]]})",
         "[json.exception.type_error.302] type must be number, but is boolean (field "
         "grelha[1][1])"},
        {R"({"slots":[1,2.5]})", "number 2.5 is not a whole number (field slots[1])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto read = FromJson<LoginResponse>(c.body);
        ASSERT_EQ(read.status, JsonStatus::Failed);
        EXPECT_TRUE(read.IsFailed());
        // A failure gives no partly filled record, even when earlier values were good: in the body
        // with items[1].preco wrong, the first item reads well and is still not handed over.
        EXPECT_FALSE(read.record.has_value());
        std::string expected = c.message;
        // The rest of a syntax error's text is the parser's own wording, so only the start is
        // pinned. For "parse error: ..." the last three characters are cut and the first 13
        // compared. All other messages must match in full.
        if (expected.size() > 3 && expected.compare(expected.size() - 3, 3, "...") == 0)
            EXPECT_EQ(read.message.substr(0, expected.size() - 3),
                      expected.substr(0, expected.size() - 3))
                << read.message;
        else
            EXPECT_EQ(read.message, expected);
    }
}

// The output is compared as one exact string, so a change in key order, spacing or number format
// shows up here. Fields never set are written too: auth_token as an empty string, comDefault as 7
// and grelha as [].
TEST(JsonMapper, WritesFieldsInListedOrderWithNullForAbsent) {
    LoginResponse r;
    r.ok = true;
    r.msg = "olá \"aspas\" \\ \n\t\x01";
    r.id_usuario = -7;
    // The float has to come out as 0.1; widened to a double first, it would print as
    // 0.10000000149011612. The nullopt becomes a null entry, so the list keeps its length of two.
    r.items = {ItemDTO{1, 2.5, 0.1f, true, 3}, std::nullopt};
    r.numeros = {3, 2, 1};
    r.slots = {1, 2, 3};
    EXPECT_EQ(ToJson(r),
              R"({"ok":true,"msg":"olá \"aspas\" \\ \n\t\u0001","id_usuario":-7,"auth_token":"",)"
              R"("comDefault":7,"user":null,"items":[{"big":1,"preco":2.5,"peso":0.1,"ativo":true,)"
              R"("quantidade":3},null],"numeros":[3,2,1],"slots":[1,2,3],"grelha":[]})");
}

// The values are picked at the edges, where a writer that shortens or skips something would give a
// different record after reading.
TEST(JsonMapper, WrittenRecordsReadBackUnchanged) {
    LoginResponse r;
    r.ok = true;
    r.msg = "Sessão \"válida\" \xF0\x9F\x98\x80 / \x7F";
    r.id_usuario = std::numeric_limits<int>::min();
    r.auth_token = "tok";
    // Zero has to be written out. If it were left out as an empty value, reading would bring back
    // the default 7.
    r.comDefault = 0;
    // The empty apelido must return as a present empty string, not as an absent one.
    r.user = UserDTO{9, "Zé", ""};
    // Numbers that need care: the smallest 64-bit integer, a float close to its maximum, 2^53 + 1,
    // the sum 0.1 + 0.2, which needs 17 digits (0.30000000000000004), and 5e-324, the smallest
    // positive double.
    r.items = {ItemDTO{std::numeric_limits<int64_t>::min(), 1e300, 3.4e38f, false, 4294967295u},
               std::nullopt, ItemDTO{9007199254740993LL, 0.1 + 0.2, 1.0f / 3.0f, true, 0},
               ItemDTO{0, 5e-324, -0.0f, false, 1}};
    r.numeros = {std::numeric_limits<int>::max(), 0, -1};
    r.slots = {7, 8, 9};
    r.grelha = {{}, {1, 2}};
    std::string text = ToJson(r);
    auto back = FromJson<LoginResponse>(text);
    ASSERT_TRUE(back.IsOk()) << back.message << "\n" << text;
    // The defaulted comparison goes down through the optional, the lists and the nested records,
    // so one check covers every field.
    EXPECT_EQ(*back, r) << text;
    // Reading back with the same mapper could hide a mistake made on both sides, so the JSON
    // library also judges the syntax by itself.
    EXPECT_TRUE(nlohmann::json::accept(text));
}

TEST(JsonMapper, WritingNumbersAndBrokenText) {
    struct Case {
        ItemDTO item;
        const char* json;
    } cases[] = {
        {{0, 2, 2.0f, false, 0},
         R"({"big":0,"preco":2.0,"peso":2.0,"ativo":false,"quantidade":0})"},
        {{0, 0.1, 0.1f, false, 0},
         R"({"big":0,"preco":0.1,"peso":0.1,"ativo":false,"quantidade":0})"},
        {{0, 1e300, 1e30f, false, 0},
         R"({"big":0,"preco":1e+300,"peso":1e+30,"ativo":false,"quantidade":0})"},
        {{0, std::nan(""), std::numeric_limits<float>::infinity(), false, 0},
         R"({"big":0,"preco":null,"peso":null,"ativo":false,"quantidade":0})"},
    };
    // A whole value keeps its ".0", so 2 in a floating field is written 2.0. NaN and infinity have
    // no form in JSON and become null, which would read back as the field's default, 0.
    for (const auto& c : cases) EXPECT_EQ(ToJson(c.item), c.json);

    // 0xC3 announces a two-byte sequence, but "(" cannot continue it, so only that first byte is
    // replaced and the bracket stays. 0xFF can never occur in UTF-8. The writer repairs such text,
    // whereas the reader refuses a body that contains it.
    UserDTO u{1, "a\xC3(b\xFF", std::nullopt};  // broken sequences become U+FFFD
    std::string text = ToJson(u);
    EXPECT_EQ(text, "{\"id\":1,\"nome\":\"a\xEF\xBF\xBD(b\xEF\xBF\xBD\",\"apelido\":null}");
    auto back = FromJson<UserDTO>(text);
    ASSERT_TRUE(back.IsOk()) << back.message;
    // The replacement characters are what comes back; the original bytes are lost once written.
    EXPECT_EQ(back->nome, "a\xEF\xBF\xBD(b\xEF\xBF\xBD");
}

TEST(JsonMapper, ExtendedRecordsReadAndWriteBothLists) {
    auto read = FromJson<ExtendedUser>(
        R"({"id":3,"nome":"Eva","vencedores":["a",null,"b"],"marcas":[true,null,false,true]})");
    ASSERT_TRUE(read.IsOk()) << read.message;
    EXPECT_EQ(read->id, 3);
    EXPECT_EQ(read->nome, "Eva");
    EXPECT_EQ(read->vencedores, (std::vector<std::string>{"a", "", "b"}));
    // A plain bool cannot be absent, so the null at index 1 reads as false, just as the null name
    // above reads as an empty string.
    EXPECT_EQ(read->marcas, (std::vector<bool>{true, false, false, true}));
    // Writing shows the effects of reading: apelido, absent from the body, is now an explicit
    // null, and the null list entries have become "" and false. The second text therefore differs
    // from the first, though it describes the same record.
    EXPECT_EQ(ToJson(*read), R"({"id":3,"nome":"Eva","apelido":null,"vencedores":["a","","b"],)"
                             R"("marcas":[true,false,false,true]})");
}

TEST(JsonMapper, DeeplyNestedBodiesFailOrPassWithoutCrashing) {
    // Never closed, so the only right result is a failure. A parser that calls itself once per
    // bracket could run out of stack at this depth before it could report one.
    std::string deep(200000, '[');
    auto read = FromJson<LoginResponse>(R"({"extra":)" + deep + "}");
    EXPECT_TRUE(read.IsFailed());
    // Well formed, and under a key the record does not declare: depth alone is no reason to refuse
    // it. The value has to be skipped without exhausting the stack, and the ok read before it has
    // to survive.
    std::string closed =
        R"({"ok":true,"extra":)" + std::string(20000, '[') + std::string(20000, ']') + "}";
    auto ok = FromJson<LoginResponse>(closed);
    ASSERT_TRUE(ok.IsOk()) << ok.message;
    EXPECT_TRUE(ok->ok);
}

// Every body describes the same record, so one set of expectations serves all of them.
TEST(JsonMapper, KeysInAnyOrderAmongUnknownOnesFillTheSameRecord) {
    // Lookups start where the last one ended; a body in another order must still find each key,
    // matched whole and exactly: near misses (a prefix, one byte more or different, another case)
    // are unknown keys.
    const char* bodies[] = {
        R"({"ok":true,"msg":"m","id_usuario":5,"numeros":[1,2,3],"slots":[4,5,6]})",
        R"({"slots":[4,5,6],"numeros":[1,2,3],"id_usuario":5,"msg":"m","ok":true})",
        R"({"x":1,"msg":"m","y":[{}],"slots":[4,5,6],"ok":true,"z":null,"numeros":[1,2,3],)"
        R"("id_usuario":5,"w":"ok"})",
        R"({"o":1,"okk":"x","Ok":3,"ms":4,"msg2":5,"msh":6,"id_usuari":"x","":7,"slots ":8,)"
        R"("ok":true,"msg":"m","id_usuario":5,"numeros":[1,2,3],"slots":[4,5,6]})",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        auto read = FromJson<LoginResponse>(body);
        // Also guards against loose matching: in the last body id_usuari and okk hold strings, so
        // taking them for id_usuario or ok would end in a type error instead of a record.
        ASSERT_TRUE(read.IsOk()) << read.message;
        EXPECT_TRUE(read->ok);
        EXPECT_EQ(read->msg, "m");
        EXPECT_EQ(read->id_usuario, 5);
        EXPECT_EQ(read->numeros, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(read->slots, (std::array<int, 3>{4, 5, 6}));
        // No body mentions this key, so 7 shows that no unknown value landed in the field.
        EXPECT_EQ(read->comDefault, 7);
    }
}
