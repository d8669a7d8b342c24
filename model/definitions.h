#pragma once
// The ten named data view definitions the grids and data stores are bound to,
// and the two lists of the stock-take.
namespace vandra::model {

// Registers the definitions with the engine; calling it again does nothing.
void registerDefinitions();

}  // namespace vandra::model
