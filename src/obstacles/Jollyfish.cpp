#include "obstacles/Jollyfish.h"

void Jollyfish::OnEnable() {
    Block::OnEnable();
    ++TotalCount;
}

void Jollyfish::OnDisable() {
    Block::OnDisable();
    --TotalCount;
}

void Jollyfish::SetColor(int) {
    // The other children keep whatever state they have.
    if (!pieceColor.empty()) pieceColor.front()->gameObject().SetActive(true);
}
