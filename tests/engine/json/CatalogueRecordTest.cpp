// The prize catalogue answer as the mapper reads it: every prize field, absent entries kept in
// place, and the prize operations over what was read.
#include <gtest/gtest.h>

#include "engine/json/JsonMapper.h"
#include "engine/util/DateParse.h"
#include "game/missions/PremiosApiResponse.h"

using agente::PremioModelDTO;
using agente::PremiosApiResponse;

// Feeds JSON text to the mapper and checks the prize records that come out, then the questions the
// records answer about themselves, such as whether a prize is free training. Dates stay as read
// until a getter parses them, and flags arrive as numbers that the methods turn into yes or no.
// The later tests cover a list that is absent, a value of the wrong type and the cost at which
// training becomes free.
TEST(CatalogueRecord, ReadsEveryPrizeField) {
    auto read = engine::FromJson<PremiosApiResponse>(R"({
        "ok": true, "msg": "", "total": 2,
        "premios": [
          {"id_premio": 12, "nome_premio": "Drone", "descricao": "Um drone.",
           "numero_inscricoes": 10, "contador_inscricoes": 3, "valor_premio": 499.9,
           "custo_tokens": 5, "ativo": 1, "imagem1": "/img/d1.jpg", "imagem2": "",
           "imagem3": "https://cdn.example/d3.png", "imagem4": null,
           "data_inicio": "2026-06-01 10:00:00", "data_termino": "2026-06-08 22:00:00",
           "tem_resultados": 2, "tem_inscricoes": 1, "cancelada_sem_inscritos": 0,
           "tipo_lista": "ativa", "mensagem_lista": "x", "pode_abrir_resultados2": 1,
           "campo_novo": [1, 2]},
          null,
          {"id_premio": 13, "custo_tokens": -5, "data_inicio": "0000-00-00 00:00:00"}
        ]})");
    ASSERT_TRUE(read.IsOk()) << read.message;
    EXPECT_TRUE(read->ok);
    // The null entry counts, so the size is 3 although "total" says 2; it stays as an empty
    // optional and the prize after it keeps index 2. The unknown field "campo_novo" does not make
    // the read fail.
    ASSERT_EQ(read->premios.size(), 3u);
    EXPECT_FALSE(read->premios[1].has_value());

    const PremioModelDTO& p = *read->premios[0];
    EXPECT_EQ(p.id_premio, 12);
    EXPECT_EQ(p.nome_premio, "Drone");
    EXPECT_EQ(p.descricao, "Um drone.");
    EXPECT_EQ(p.numero_inscricoes, 10);
    EXPECT_EQ(p.contador_inscricoes, 3);
    EXPECT_FLOAT_EQ(p.valor_premio, 499.9f);
    EXPECT_EQ(p.custo_tokens, 5);
    EXPECT_EQ(p.ativo, 1);
    EXPECT_EQ(p.imagem1, "/img/d1.jpg");
    EXPECT_EQ(p.imagem3, "https://cdn.example/d3.png");
    // A JSON null in a text field reads as empty text, not as a failure.
    EXPECT_EQ(p.imagem4, "");
    EXPECT_EQ(p.tipo_lista, "ativa");
    EXPECT_EQ(p.mensagem_lista, "x");
    EXPECT_EQ(p.GetDataInicio(), (engine::LocalDateTime{2026, 6, 1, 10, 0, 0}));
    EXPECT_EQ(p.GetDataTermino(), (engine::LocalDateTime{2026, 6, 8, 22, 0, 0}));
    EXPECT_FALSE(p.EhTreinoGratis());
    EXPECT_FALSE(p.TemResultados());  // only 1 counts
    EXPECT_TRUE(p.TemInscricoes());
    EXPECT_FALSE(p.CanceladaSemInscritos());
    EXPECT_TRUE(p.PodeAbrirResultados2());

    const PremioModelDTO& treino = *read->premios[2];
    EXPECT_TRUE(treino.EhTreinoGratis());
    // The all-zero date and, on the next line, a date that is absent both give the minimum date,
    // so callers need to compare with that value to detect "no date".
    EXPECT_EQ(treino.GetDataInicio(), engine::MinLocalDateTime());
    EXPECT_EQ(treino.GetDataTermino(), engine::MinLocalDateTime());
    EXPECT_EQ(treino.nome_premio, "");
}

TEST(CatalogueRecord, AbsentOrEmptyPrizeListAndWrongTypes) {
    auto missing = engine::FromJson<PremiosApiResponse>(R"({"ok":true})");
    ASSERT_TRUE(missing.IsOk());
    EXPECT_TRUE(missing->premios.empty());

    auto wrong =
        engine::FromJson<PremiosApiResponse>(R"({"ok":true,"premios":[{"id_premio":"12"}]})");
    // One value of the wrong type fails the whole answer: the text "12" is not converted to a
    // number. The message names the path to the field, with the index of the entry in the list.
    ASSERT_TRUE(wrong.IsFailed());
    EXPECT_EQ(wrong.message,
              "[json.exception.type_error.302] type must be number, but is string (field "
              "premios[0].id_premio)");
}

TEST(CatalogueRecord, FreeTrainingIsACostOfZeroOrLess) {
    struct Case {
        int cost;
        bool free;
    } cases[] = {{0, true}, {-5, true}, {1, false}, {100, false}};
    // The cases 0 and 1 sit on either side of the boundary; a negative cost counts as free, not as
    // an error.
    for (const auto& c : cases) {
        PremioModelDTO p;
        p.custo_tokens = c.cost;
        EXPECT_EQ(p.EhTreinoGratis(), c.free) << c.cost;
    }
}
