#pragma once
// Every named data view definition the grids and data stores are bound to:
// the ten of the item, certificate and code tables, the two lists of the
// stock-take and the stock search.
namespace vandra::model {

// Registers the definitions with the engine; calling it again does nothing.
void registerDefinitions();

}  // namespace vandra::model
