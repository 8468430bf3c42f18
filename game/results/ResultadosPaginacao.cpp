// The results screens' paging controls.
#include "game/results/ResultadosPaginacao.h"

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace agente {
namespace {

// Connects the paging controls to their owner through three callbacks and keeps their visibility
// in step with the current page. Configurar installs the listeners; a control then asks for the
// page and total, works out a target and passes it to irPara_. The owner is expected to answer by
// calling Atualizar, which redraws the controls. Pages count from 0 here, while the list labels
// count from 1.
void Mostrar(engine::Selectable* s, bool shown) {
    if (s) s->GetGameObject().SetActive(shown);
}

}  // namespace

void ResultadosPaginacao::Configurar(std::function<int()> pagina, std::function<int()> total,
                                     std::function<void(int)> irPara) {
    pagina_ = std::move(pagina);
    total_ = std::move(total);
    irPara_ = std::move(irPara);
    auto ligar = [this](engine::Button* b, std::function<int(int, int)> destino) {
        if (!b) return;
        // The listener captures this object, which must therefore stay at the same address while
        // the buttons can be used. Replacing listeners keeps a second Configurar from making one
        // click count twice.
        b->onClick.ReplaceListeners([this, destino] {
            int total = total_();
            if (total <= 0) return;
            irPara_(destino(pagina_(), total));
        });
    };
    ligar(btnPrimeira.Get(), [](int, int) { return Primeira(); });
    ligar(btnAnterior.Get(), [](int p, int) { return Anterior(p); });
    ligar(btnProxima.Get(), [](int p, int t) { return Proxima(p, t); });
    ligar(btnUltima.Get(), [](int, int t) { return Ultima(t); });
    if (auto* d = dropdownPaginas.Get()) {
        d->onValueChanged.ReplaceListeners([this](int indice) {
            int total = total_();
            if (aAtualizarDropdown || total <= 0) return;
            irPara_(Escolhida(indice, total));
        });
    }
}

void ResultadosPaginacao::Atualizar(int pagina, int total) {
    bool temPaginas = total > 0;
    // With 3 pages, page 0 shows only next and last, page 1 shows all four buttons, and page 2
    // shows only first and previous.
    Mostrar(btnPrimeira.Get(), temPaginas && pagina > 0);
    Mostrar(btnAnterior.Get(), temPaginas && pagina > 0);
    Mostrar(btnProxima.Get(), temPaginas && pagina < total - 1);
    Mostrar(btnUltima.Get(), temPaginas && pagina < total - 1);
    engine::Dropdown* d = dropdownPaginas.Get();
    if (!d) return;
    Mostrar(d, temPaginas);
    // The flag covers the whole rebuild, so a change event raised by it cannot send the owner to
    // another page.
    aAtualizarDropdown = true;
    std::vector<std::string> opcoes;
    opcoes.reserve(size_t(total > 0 ? total : 0));
    for (int i = 1; i <= total; ++i) opcoes.push_back(std::to_string(i));
    d->SetOptions(opcoes);
    d->SetValueWithoutNotify(pagina);
    aAtualizarDropdown = false;
}

}  // namespace agente
