// The paging controls of the results screens: first, previous, next and last page buttons and a
// page list. Buttons show only where they lead somewhere; the list holds "1" to the page count.
// Every change goes to the owner's callback with the new page; nothing happens without pages.
#pragma once
#include <functional>

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"

namespace agente {

class ResultadosPaginacao {
public:
    engine::Handle<engine::Button> btnPrimeira;
    engine::Handle<engine::Button> btnAnterior;
    engine::Handle<engine::Button> btnProxima;
    engine::Handle<engine::Button> btnUltima;
    engine::Handle<engine::Dropdown> dropdownPaginas;
    // True while the page list is rebuilt: its change events are ignored.
    bool aAtualizarDropdown = false;

    // Wires the controls; `pagina` and `total` are read when a control is used, `irPara` shows
    // the page it is given.
    void Configurar(std::function<int()> pagina, std::function<int()> total,
                    std::function<void(int)> irPara);
    // Shows the controls for page `pagina` of `total`.
    void Atualizar(int pagina, int total);

    // The page a control leads to from `pagina` of `total` (clamped to the pages).
    static int Primeira() { return 0; }
    static int Anterior(int pagina) { return pagina > 0 ? pagina - 1 : 0; }
    static int Proxima(int pagina, int total) {
        return pagina + 1 < total ? pagina + 1 : total - 1;
    }
    static int Ultima(int total) { return total - 1; }
    static int Escolhida(int indice, int total) {
        return indice < 0 ? 0 : (indice >= total ? total - 1 : indice);
    }

private:
    std::function<int()> pagina_;
    std::function<int()> total_;
    std::function<void(int)> irPara_;
};

}  // namespace agente
