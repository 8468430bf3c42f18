// Fuzz target: every record the client reads from the server, through the JSON record mapper.
// The first byte picks the record, the rest is the body. A record that reads must write back as
// JSON that reads again into the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/JsonMapper.h"
#include "fuzz/FuzzCheck.h"
#include "game/account/ForgotPasswordResponse.h"
#include "game/account/LoginResponse.h"
#include "game/account/RegisterResponse.h"
#include "game/account/VersaoResponse.h"
#include "game/menu/ConfiguracaoAppResponse.h"
#include "game/menu/PaypalCaptureOrderResponse.h"
#include "game/menu/PaypalCreateOrderResponse.h"
#include "game/menu/PerfilDTO.h"
#include "game/menu/PerfilResponse.h"
#include "game/missions/InscreverMissaoResponse.h"
#include "game/missions/MissaoEstadoResponse.h"
#include "game/missions/PremioDetalheDTO.h"
#include "game/missions/PremioDetalheResponse.h"
#include "game/missions/PremioModelDTO.h"
#include "game/missions/PremiosApiResponse.h"
#include "game/missions/TentativasGratisApi.h"
#include "game/net/GenericApiResponse.h"
#include "game/net/LogoutResponse.h"
#include "game/play/CancelarMissaoResponse.h"
#include "game/play/FinalizarMissaoResponse.h"
#include "game/play/IniciarMissaoResponse.h"
#include "game/play/MissionPendingData.h"
#include "game/play/PerguntaDTO.h"
#include "game/play/PerguntasApiResponse.h"
#include "game/results/PerguntaDetalheDTO.h"
#include "game/results/ReivindicarPremioResponse.h"
#include "game/results/ResultadoDetalheDTO.h"
#include "game/results/ResultadoDetalheResponse.h"
#include "game/results/ResultadoInscritoApi.h"
#include "game/results/ResultadoLinhaApi.h"
#include "game/results/ResultadoPremioListaItem.h"
#include "game/results/ResultadoPremioResumoApi.h"
#include "game/results/ResultadoPremiosListaResponse.h"

namespace {

// Turns one input into one typed round trip. The entry point indexes a table of function pointers,
// each an instantiation of ReadAs for one record type, so a type fixed at compile time is picked
// at run time. ReadAs then parses the body, checks that the result is consistent, writes the
// record out, parses that text and compares the two writings. The code here keeps nothing between
// inputs.
template <class T>
void ReadAs(std::string_view body) {
    auto first = engine::FromJson<T>(body);
    // A record is present exactly when the result is ok, and a message exactly when it failed. A
    // result that is neither passes these two checks only with no record and no message, and the
    // return below covers it as well.
    FUZZ_CHECK(first.IsOk() == first.record.has_value());
    FUZZ_CHECK(first.IsFailed() == !first.message.empty());
    if (!first.IsOk()) return;
    std::string written = engine::ToJson(*first);
    auto again = engine::FromJson<T>(written);
    FUZZ_CHECK(again.IsOk());
    // The comparison is with the mapper's own first writing, not with the body, so a body that is
    // laid out differently from what ToJson produces is no failure.
    FUZZ_CHECK(engine::ToJson(*again) == written);
}

using Reader = void (*)(std::string_view);
// Position matters: a saved input reaches its record by index, so inserting, removing or
// reordering entries makes existing inputs exercise other records.
constexpr Reader kReaders[] = {
    &ReadAs<agente::ForgotPasswordResponse>,
    &ReadAs<agente::LoginResponse>,
    &ReadAs<agente::RegisterResponse>,
    &ReadAs<agente::VersaoResponse>,
    &ReadAs<agente::ConfiguracaoAppResponse>,
    &ReadAs<agente::PaypalCaptureOrderResponse>,
    &ReadAs<agente::PaypalCreateOrderResponse>,
    &ReadAs<agente::PerfilDTO>,
    &ReadAs<agente::PerfilResponse>,
    &ReadAs<agente::InscreverMissaoResponse>,
    &ReadAs<agente::MissaoEstadoResponse>,
    &ReadAs<agente::PremioDetalheDTO>,
    &ReadAs<agente::PremioDetalheResponse>,
    &ReadAs<agente::PremioModelDTO>,
    &ReadAs<agente::PremiosApiResponse>,
    &ReadAs<agente::TentativasGratisApi::TentativasGratisResponse>,
    &ReadAs<agente::GenericApiResponse>,
    &ReadAs<agente::LogoutResponse>,
    &ReadAs<agente::CancelarMissaoResponse>,
    &ReadAs<agente::FinalizarMissaoResponse>,
    &ReadAs<agente::IniciarMissaoResponse>,
    &ReadAs<agente::MissionPendingData>,
    &ReadAs<agente::PerguntaDTO>,
    &ReadAs<agente::PerguntasApiResponse>,
    &ReadAs<agente::PerguntaDetalheDTO>,
    &ReadAs<agente::ReivindicarPremioResponse>,
    &ReadAs<agente::ResultadoDetalheDTO>,
    &ReadAs<agente::ResultadoDetalheResponse>,
    &ReadAs<agente::ResultadoInscritoApi>,
    &ReadAs<agente::ResultadoLinhaApi>,
    &ReadAs<agente::ResultadoPremioListaItem>,
    &ReadAs<agente::ResultadoPremioResumoApi>,
    &ReadAs<agente::ResultadoPremiosListaResponse>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without this return there would be no first byte to read, and size - 1 would wrap round to a
    // huge length.
    if (size == 0) return 0;
    constexpr size_t kCount = sizeof kReaders / sizeof kReaders[0];
    // The modulo makes every byte value usable. With 33 entries, a first byte of '{' (123) gives
    // index 24, PerguntaDetalheDTO, and that brace is not part of the body. A one-byte input hands
    // over an empty body.
    kReaders[data[0] % kCount](std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}
