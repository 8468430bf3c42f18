// The terms text.
#include "game/account/TermosTexto.h"

#include "engine/core/Settings.h"

namespace agente {
namespace {

// Builds the terms as one string: a title line with the product name from the settings, then this
// fixed body. The body begins with two line breaks, which end the title and leave an empty line
// before section 1. The compiler joins the pieces with nothing between them, so each must carry
// its own spaces and breaks, or words run together. Section 7 refers to section 12 by number, so
// renumbering the sections means changing that sentence too. The age of 18 in section 2 also
// appears in the registration form's refusal text.
constexpr const char* kCorpo =
    "\n\n"
    "1) Objetivo\n"
    "A aplicação oferece missões de jogo com prémios, missões de treino e a consulta de "
    "resultados e classificações. Ao criar uma conta ou ao utilizar a aplicação, o utilizador "
    "aceita estes termos e condições.\n\n"
    "2) Conta e elegibilidade\n"
    "O utilizador compromete-se a fornecer dados verdadeiros e a mantê-los atualizados. A "
    "utilização da aplicação, ou de algumas das suas funcionalidades, pode ser limitada a "
    "maiores de idade (18 anos ou mais).\n\n"
    "3) Dados pessoais e privacidade (resumo)\n"
    "Para prestar o serviço, tratamos: dados de conta (nome, nickname, email, data de "
    "nascimento e sexo); dados de acesso e segurança; o saldo e os movimentos de tokens; as "
    "inscrições em missões e os resultados obtidos; e os dados necessários à prevenção de "
    "fraude e de utilização abusiva.\n\n"
    "4) Minimização e finalidade\n"
    "Recolhemos apenas os dados necessários ao funcionamento da aplicação e utilizamo-los "
    "exclusivamente para as finalidades aqui descritas: gestão da conta, missões, prémios, "
    "apoio ao utilizador e segurança do serviço.\n\n"
    "5) Segurança\n"
    "Aplicamos medidas técnicas e organizativas adequadas para proteger os dados contra acesso "
    "não autorizado, perda ou alteração. O utilizador é responsável por manter as suas "
    "credenciais em segurança e por não as partilhar com terceiros.\n\n"
    "6) Retenção\n"
    "Os dados são conservados apenas durante o tempo necessário às finalidades indicadas e às "
    "obrigações legais; depois, são eliminados ou anonimizados.\n\n"
    "7) Direitos do utilizador\n"
    "Nos termos da lei, o utilizador pode exercer os direitos de acesso, retificação, "
    "apagamento ou limitação do tratamento, portabilidade dos dados e oposição ao tratamento, "
    "através dos contactos da secção 12.\n\n"
    "8) Conteúdos e conduta\n"
    "Não é permitido recorrer a fraude, explorar falhas (exploits), utilizar bots ou programas "
    "automáticos, nem manipular resultados ou classificações. O incumprimento pode levar à "
    "suspensão ou ao encerramento da conta.\n\n"
    "9) Tokens, inscrições e prémios\n"
    "Os tokens servem para pagar a inscrição nas missões. As regras, os prémios e o número "
    "mínimo de inscrições podem variar de missão para missão. Se uma missão não reunir "
    "inscrições suficientes, é cancelada e os tokens da inscrição são devolvidos.\n\n"
    "10) Limitação de responsabilidade\n"
    "Na medida permitida por lei, não nos responsabilizamos por danos indiretos resultantes da "
    "utilização da aplicação. O serviço pode ficar temporariamente indisponível por manutenção "
    "ou por interrupções técnicas.\n\n"
    "11) Alterações aos termos\n"
    "Estes termos podem ser alterados. A continuação da utilização da aplicação após uma "
    "alteração significa a aceitação dos novos termos.\n\n"
    "12) Contacto\n"
    "Para questões sobre estes termos ou sobre os seus dados, utilize os contactos indicados na "
    "aplicação ou no website oficial.\n\n"
    "Nota: este texto é um modelo geral e deve ser revisto por um jurista, para garantir a "
    "conformidade com o Regulamento Geral sobre a Proteção de Dados (RGPD) e com a legislação "
    "aplicável.";

}  // namespace

// Registers the setting with its default name and a description. Get calls this each time, so
// repeating the declaration must stay harmless and must not reset a name that was already
// configured.
void TermosTexto::DeclareSettings(engine::Settings& settings) {
    settings.Declare(kProductNameSetting, "Agente Orbital",
                     "The product's name, shown in the terms' title.");
}

std::string TermosTexto::Get(engine::Settings& settings) {
    // Declaring first lets Get work with a Settings object that nobody has prepared, for which the
    // default name then applies.
    DeclareSettings(settings);
    // The title needs no line break of its own, as the body supplies it. With the name "X" the
    // result starts with "TERMOS E CONDIÇÕES — X", then an empty line, then "1) Objetivo".
    return "TERMOS E CONDIÇÕES — " + settings.Get(kProductNameSetting) + kCorpo;
}

}  // namespace agente
