#pragma once
// Printing price tags: one tag per item with a selling price whose
// certificate number fits the tag as a barcode; the operator is told which
// items were left out and why. The tags then go to the tag output: by
// default a print preview, from which they go to any printer or to a PDF
// file. Tests put an output of their own in its place (setTagOutput), so no
// dialog stands in their way.
#include <QString>
#include <QStringList>
#include <vector>

#include "stock/tag_items.h"

class QWidget;

namespace vandra::stock {

class TagOutput {
public:
    virtual ~TagOutput() = default;
    // Shows or sends the tags; each is one page of the tag's size.
    virtual void show(QWidget* parent, const TagSettings& settings, const std::vector<TagContent>& tags) = 0;
};

TagOutput& tagOutput();
// Replaces the output (nullptr restores the print preview).
void setTagOutput(TagOutput* output);

// Which items get a tag, and which are left out and why.
struct TagSelection {
    std::vector<TagContent> printed;
    QStringList noPrice;      // certificate numbers without a selling price of at least 0.01
    QStringList notBarcoded;  // certificate numbers that cannot be printed as a legible barcode
};
TagSelection selectTags(const std::vector<TagItem>& items, const TagSettings& settings);

// Reads the tag settings, tells the operator what is left out, and sends the
// rest to the tag output. Returns the number of tags sent (0 when none or on
// a failure, which the operator is told about).
int printTags(QWidget* parent, const std::vector<TagItem>& items);

}  // namespace vandra::stock
