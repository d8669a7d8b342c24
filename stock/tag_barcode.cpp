/*
 * Encodes a text as a Code 128 symbol through libzint's vector output. It keeps only the symbol's
 * width and its bars, each rounded to whole modules. On failure the result carries libzint's error
 * text and no bars.
 */
#include "stock/tag_barcode.h"

#include <zint.h>

#include <cmath>
#include <memory>

namespace vandra::stock {

Code128 encodeCode128(const std::string& text) {
    Code128 code;
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        code.error = "out of memory";
        return code;
    }
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;   // the tag prints the number in its own font
    symbol->scale = 0.5f;   // vector units are then modules
    symbol->height = 10;
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()), 0);
    // Return codes below ZINT_ERROR are warnings, so the symbol is kept. An error or a missing
    // vector leaves modules at 0, so ok() is false.
    if (rc >= ZINT_ERROR || !symbol->vector) {
        code.error = symbol->errtxt;
        return code;
    }
    code.modules = symbol->width;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        code.bars.push_back({int(std::lround(r->x)), int(std::lround(r->width))});
    return code;
}

}  // namespace vandra::stock
