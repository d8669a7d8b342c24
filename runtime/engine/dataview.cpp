#include "engine/dataview.h"

// Placeholder: the engine is being written; every operation reports failure.
namespace vandra::engine {

struct DataView::Impl {
    std::string error = "未实现";
    Value null;
};

DataView::DataView() : d(std::make_unique<Impl>()) {}
DataView::DataView(const std::string&) : d(std::make_unique<Impl>()) {}
DataView::~DataView() = default;
void DataView::setDataObject(const std::string&) {}
const Definition& DataView::def() const { return definition(""); }
bool DataView::hasDefinition() const { return false; }
int DataView::settransobject(Transaction&) { return -1; }
Transaction* DataView::transobject() const { return nullptr; }
long DataView::retrieve(const std::vector<Value>&) { return -1; }
long DataView::rowcount() const { return 0; }
void DataView::reset() {}
std::optional<std::string> DataView::getitemstring(long, const std::string&) const { return std::nullopt; }
std::optional<std::string> DataView::getitemstring(long, int) const { return std::nullopt; }
NDecimal DataView::getitemdecimal(long, const std::string&) const { return std::nullopt; }
NDateTime DataView::getitemdatetime(long, const std::string&) const { return std::nullopt; }
const Value& DataView::item(long, int) const { return d->null; }
int DataView::setitem(long, const std::string&, const Value&) { return -1; }
int DataView::setitem(long, int, const Value&) { return -1; }
int DataView::accepttext() { return 1; }
void DataView::setAcceptTextHandler(std::function<int()>) {}
int DataView::update() { return -1; }
int DataView::resetupdate() { return 1; }
bool DataView::isModified(long) const { return false; }
bool DataView::isModified(long, int) const { return false; }
long DataView::modifiedCount() const { return 0; }
long DataView::importfile(const std::string&) { return -1; }
Value DataView::total(size_t) const { return {}; }
const std::string& DataView::lastError() const { return d->error; }
void DataView::addListener(DataViewListener*) {}
void DataView::removeListener(DataViewListener*) {}

}  // namespace vandra::engine
