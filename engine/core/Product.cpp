// The program's names, held for the run.
#include "engine/core/Product.h"

#include <utility>

namespace engine {
namespace {
Product::Names& Held() {
    static Product::Names names;
    return names;
}
}  // namespace

void Product::Set(Names names) {
    Held() = std::move(names);
}

const Product::Names& Product::Get() {
    return Held();
}

}  // namespace engine
