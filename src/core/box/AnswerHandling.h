#pragma once

#include "box/BoxModuleState.h"

#include <QString>

// Takes a complete answer into the module state by command, and merges the scan list with the
// installation list after an installation-list answer. Answers an error text when the answer
// does not fit its records (malformed JSON, a meter number not of the box's shape, counts that
// do not fit); the list concerned then keeps its previous value.
QString handleAnswer(BoxModuleState& state, quint8 commandId, const QString& answer);
