// The menu icons, drawn once each with a soft edge and shared.
#include "game/menu/IconesMenu.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace agente {
namespace {

constexpr int kLado = 64;

// Coverage of the shape at (x, y) in [0, 1]: the distance to its edge, negative inside.
using Distancia = std::function<float(float x, float y)>;

std::shared_ptr<const engine::Picture> Desenhar(std::string nome, const Distancia& d) {
    std::vector<uint8_t> rgba(size_t(kLado) * kLado * 4, 0);
    for (int py = 0; py < kLado; ++py) {
        for (int px = 0; px < kLado; ++px) {
            float x = (px + 0.5f) / kLado, y = (py + 0.5f) / kLado;
            // One pixel of soft edge.
            float a = std::clamp(0.5f - d(x, y) * kLado, 0.0f, 1.0f);
            uint8_t* p = &rgba[(size_t(py) * kLado + px) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(a * 255));
        }
    }
    return engine::Picture::FromRgba(std::move(nome), kLado, kLado, std::move(rgba));
}

float Circulo(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float Anel(float x, float y, float cx, float cy, float r, float espessura) {
    return std::fabs(Circulo(x, y, cx, cy, r)) - espessura / 2;
}

// The outline of an eye: two arcs meeting at the corners (the intersection of two discs).
float Olho(float x, float y) {
    float alto = Circulo(x, y, 0.5f, 0.95f, 0.62f);
    float baixo = Circulo(x, y, 0.5f, 0.05f, 0.62f);
    float lente = std::max(alto, baixo);
    float contorno = std::fabs(lente) - 0.035f;
    float pupila = Circulo(x, y, 0.5f, 0.5f, 0.12f);
    return std::min(contorno, pupila);
}

float Segmento(float x, float y, float ax, float ay, float bx, float by, float espessura) {
    float vx = bx - ax, vy = by - ay;
    float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(x - (ax + t * vx), y - (ay + t * vy)) - espessura / 2;
}

// A speaker: a box and a cone opening to the right.
float Altifalante(float x, float y) {
    float caixa = std::max(std::fabs(x - 0.22f) - 0.08f, std::fabs(y - 0.5f) - 0.11f);
    float abertura = 0.11f + (x - 0.3f) * 0.9f;
    float cone = std::max({0.3f - x, x - 0.52f, std::fabs(y - 0.5f) - abertura});
    return std::min(caixa, cone);
}

float Ondas(float x, float y) {
    float d = 1e9f;
    for (float r : {0.16f, 0.28f}) {
        float arco = Anel(x, y, 0.5f, 0.5f, r, 0.05f);
        // Only the right-hand part of each ring.
        float lado = std::max(arco, 0.56f - x + std::fabs(y - 0.5f) * 0.2f);
        d = std::min(d, lado);
    }
    return d;
}

}  // namespace

std::shared_ptr<const engine::Picture> IconesMenu::OlhoVer() {
    static auto icon = Desenhar("icone_olho_ver", Olho);
    return icon;
}

std::shared_ptr<const engine::Picture> IconesMenu::OlhoOcultar() {
    static auto icon = Desenhar("icone_olho_ocultar", [](float x, float y) {
        return std::min(Olho(x, y), Segmento(x, y, 0.15f, 0.15f, 0.85f, 0.85f, 0.07f));
    });
    return icon;
}

std::shared_ptr<const engine::Picture> IconesMenu::SomLigado() {
    static auto icon = Desenhar("icone_som_ligado", [](float x, float y) {
        return std::min(Altifalante(x, y), Ondas(x, y));
    });
    return icon;
}

std::shared_ptr<const engine::Picture> IconesMenu::SomDesligado() {
    static auto icon = Desenhar("icone_som_desligado", [](float x, float y) {
        float cruz = std::min(Segmento(x, y, 0.62f, 0.36f, 0.88f, 0.64f, 0.06f),
                              Segmento(x, y, 0.62f, 0.64f, 0.88f, 0.36f, 0.06f));
        return std::min(Altifalante(x, y), cruz);
    });
    return icon;
}

}  // namespace agente
