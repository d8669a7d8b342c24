#pragma once
// Whether the person at the keyboard may restore a backup over the
// database (the owner's right). One place, asked where the restore runs.
class QWidget;

namespace vandra::admin {

// True when the restore may go on; otherwise the operator has been told why.
bool mayRestore(QWidget* window);

}  // namespace vandra::admin
