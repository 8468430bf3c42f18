// The "RegrasScene" scene: the game's rules in a scroll view, and the way back to the mission
// list.
#include "engine/scene/World.h"
#include "engine/ui/VerticalLayout.h"
#include "game/menu/RegrasManager.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"

namespace agente {
namespace {

// Holds the rules as a fixed table of title and text pairs and turns it into a scrolling page.
// BuildRegrasScene walks the table once, adding a heading and a paragraph to the screen's column
// for each entry, so the text can change without touching the building code. The back button sits
// outside that column and passes its click to a RegrasManager, which gets no controls wired into
// it. The pairs point at string literals, which live as long as the program, so nothing here has
// to be freed.
struct Secao {
    const char* titulo;
    const char* texto;
};

// The order here is the order on screen, and a new entry becomes a new section with no other
// change. Adjacent literals are joined with nothing between them, so each piece that runs on must
// end in its own space: "O primeiro " and "classificado" give "O primeiro classificado". Figures
// such as the eight questions and the five-second countdown are plain prose, tied to no constant,
// so a change to those rules must be made here by hand.
constexpr Secao kRegras[] = {
    {"Missões e prémios",
     "Cada prémio é disputado numa missão com data de início e data de fim. Em cada missão, "
     "pilota uma nave à volta do planeta, encontra OVNIs e responde a perguntas. O primeiro "
     "classificado ganha o prémio."},
    {"Inscrições",
     "Para jogar uma missão com prémio, inscreva-se antes do início, pagando em tokens o custo "
     "indicado no cartão do prémio. Os tokens compram-se na loja, a partir do menu principal. "
     "Uma missão paga só se realiza se tiver inscrições suficientes; caso contrário, é cancelada "
     "e os tokens da inscrição são devolvidos."},
    {"Treino grátis",
     "Todos os dias há uma missão de treino grátis, que não custa tokens. Pode jogá-la tantas "
     "vezes quantas as tentativas do dia permitirem; o cartão da missão mostra quantas lhe "
     "restam."},
    {"Quando se joga",
     "Dentro do período da missão, cada agente inscrito joga a missão com prémio uma única vez. "
     "Se a data oficial de fim do prémio passar enquanto joga, a missão fica sem efeito."},
    {"O voo",
     "O jogo começa com uma contagem decrescente de cinco segundos. Depois, pilota uma pequena "
     "nave sobre o planeta até um OVNI parado sobre uma região da Terra: um continente ou um "
     "oceano. As setas e o pequeno radar do ecrã indicam o caminho. Quando chega perto do "
     "OVNI, a nave para e abre-se uma pergunta sobre essa região."},
    {"Perguntas",
     "Cada missão tem oito perguntas de escolha múltipla, com as respostas A, B e C. Depois de "
     "cada resposta, o OVNI muda para outra região e o voo continua até à pergunta seguinte."},
    {"Pontos e tempo",
     "A pontuação é uma reserva de pontos que começa a diminuir no momento em que a missão "
     "arranca e continua a descer a cada segundo. Uma resposta certa acrescenta pontos e, com "
     "eles, mais tempo de jogo; uma resposta errada retira pontos. A missão termina quando "
     "responde à oitava pergunta ou quando os pontos chegam a zero. Quanto mais depressa "
     "responder corretamente, mais pontos guarda."},
    {"Resultado",
     "No fim, um resumo mostra as respostas certas, os pontos e o tempo total. O botão do resumo "
     "envia o resultado para o servidor. Se não for possível enviá-lo, por exemplo sem ligação à "
     "internet, o resultado fica guardado no dispositivo e é enviado mais tarde, quando voltar a "
     "iniciar sessão."},
    {"Classificações",
     "O servidor ordena os agentes pelas respostas certas, depois pelos pontos e, por fim, pelo "
     "menor tempo. Enquanto a missão decorre, a classificação é provisória; depois do fim, passa "
     "a ser definitiva. O vencedor reclama o prémio no ecrã de resultados."},
    {"Abandonar uma missão",
     "Durante uma missão, não saia do jogo nem mude para outra janela ou aplicação. Sair do "
     "jogo, fechá-lo, colocá-lo em segundo plano ou passar para outra janela abandona a missão: "
     "a sessão é cancelada no servidor e a missão deixa de contar. Se a missão continuar, por "
     "exemplo porque o cancelamento não chegou ao servidor, o tempo passado fora do jogo é "
     "descontado nos pontos."},
};

}  // namespace

void BuildRegrasScene(engine::World& world) {
    SceneStyle::Screen screen = SceneStyle::MakeScreen(world, "Regras do Jogo", true);
    // Lines of a comfortable length in a landscape window.
    SceneStyle::SetLandscapeColumnWidth(screen, 1060);
    // The objects of every section share the names "Titulo" and "Texto", so a name alone does not
    // identify one section.
    for (const Secao& s : kRegras) {
        SceneStyle::AddHeading(screen.column, "Titulo", s.titulo);
        SceneStyle::AddParagraph(screen.column, "Texto", s.texto, 26);
    }

    auto* regras = world.CreateObject("RegrasManager")->AddComponent<RegrasManager>();
    // The click can come long after this function has returned, so the lambda holds a handle and
    // asks it for the manager each time; a null result makes the click do nothing.
    engine::Handle<RegrasManager> r(regras);
    // Attached to the screen rather than to the column, so it is not one more item after the last
    // rule.
    SceneStyle::AddBottomButton(screen, "btnVoltar", "Voltar")->onClick.AddListener([r] {
        if (auto* c = r.Get()) c->Voltar();
    });
}

}  // namespace agente
