// The "ComprarTokensScene" scene: the balance, the number of tokens to buy, the unit price and
// the total, and the buy, confirm and back buttons.
#include "engine/scene/World.h"
#include "game/menu/ComprarTokensManager.h"
#include "game/menu/MobileInputFieldFix.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"

namespace agente {

void BuildComprarTokensScene(engine::World& world) {
    SceneStyle::Screen screen = SceneStyle::MakeScreen(world, "Comprar tokens");
    engine::GameObject* col = screen.column;
    auto* shop = world.CreateObject("ComprarTokensManager")->AddComponent<ComprarTokensManager>();

    engine::Text* saldo = SceneStyle::AddParagraph(col, "txtTokensAtuais", "", 32);
    saldo->alignment = engine::Alignment::MiddleCenter;
    shop->txtTokensAtuais = saldo;
    SceneStyle::AddParagraph(col, "txtExplicacao",
                             "Os tokens pagam as inscrições nas missões com prémio. O pagamento "
                             "é feito no navegador; depois de pagar, volte aqui e confirme.",
                             24)
        ->color = SceneStyle::kTextoSuave;
    engine::Text* unitario = SceneStyle::AddParagraph(col, "txtPrecoUnitario", "", 30);
    unitario->alignment = engine::Alignment::MiddleCenter;
    shop->txtPrecoUnitario = unitario;
    SceneStyle::AddCaption(col, "Número de tokens a comprar");
    engine::InputField* numero = SceneStyle::AddField(col, "inputNumeroTokens", "Ex: 10");
    numero->GetGameObject().AddComponent<MobileInputFieldFix>();
    shop->inputNumeroTokens = numero;
    engine::Text* total = SceneStyle::AddParagraph(col, "txtPrecoTotal", "", 30);
    total->alignment = engine::Alignment::MiddleCenter;
    shop->txtPrecoTotal = total;

    // The purchase and its answers: under the amount in a portrait window, beside it in a
    // landscape one.
    col = SceneStyle::NextPane(screen);
    shop->btnComprar = SceneStyle::AddPrimaryButton(col, "btnComprar", "Comprar");
    shop->btnConfirmarPagamento =
        SceneStyle::AddPrimaryButton(col, "btnConfirmarPagamento", "Confirmar pagamento");
    shop->txtFeedback = SceneStyle::AddFeedback(col);
    // The payment message runs to three lines.
    SceneStyle::SetMinHeight(shop->txtFeedback->GetGameObject(), 120);
    engine::Text* endereco = SceneStyle::AddParagraph(col, "txtEnderecoPagamento", "", 22);
    endereco->color = SceneStyle::kAcento;
    shop->txtEnderecoPagamento = endereco;
    shop->btnCopiarEndereco =
        SceneStyle::AddSecondaryButton(col, "btnCopiarEndereco", "Copiar endereço");
    shop->btnVoltar = SceneStyle::AddSecondaryButton(col, "btnVoltar", "Voltar");
    SceneStyle::AddForm(screen, {numero}, shop->btnComprar.Get());
}

}  // namespace agente
