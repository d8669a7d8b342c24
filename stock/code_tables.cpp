/*
 * Holds the six code tables in one static list, built on the first call and returned by reference
 * afterwards.
 */
#include "stock/code_tables.h"

namespace vandra::stock {

const std::vector<CodeTable>& codeTables() {
    static const std::vector<CodeTable> all = {
        {"dadawin_clmc", "材料"},   {"dadawin_hlmc", "含量"}, {"datawin_mcmc", "金名"},
        {"datawin_pmmc", "品名"},   {"datawin_sccj", "生产厂家"}, {"datawin_jxs", "经销商"},
    };
    return all;
}

}  // namespace vandra::stock
