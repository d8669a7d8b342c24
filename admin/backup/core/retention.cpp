#include "admin/backup/core/retention.h"

#include <set>

namespace vandra::backup {
namespace {

int dayKey(const DateTime& t) { return t.date.year * 10000 + t.date.month * 100 + t.date.day; }
int monthKey(const DateTime& t) { return t.date.year * 100 + t.date.month; }

}  // namespace

std::vector<BackupFile> outsideRetention(const std::vector<BackupFile>& all, const Retention& keep) {
    std::set<size_t> kept;
    std::set<int> days, months;
    // Newest first: the first copy met of a day is its newest.
    for (size_t i = all.size(); i-- > 0;) {
        const int day = dayKey(all[i].taken);
        if (days.count(day) || int(days.size()) >= keep.days) continue;
        days.insert(day);
        kept.insert(i);
    }
    // Oldest first: the first copy met of a month is its first; only the
    // most recent months count, so they are chosen newest first.
    std::set<int> recentMonths;
    for (size_t i = all.size(); i-- > 0 && int(recentMonths.size()) <= keep.months;)
        recentMonths.insert(monthKey(all[i].taken));
    while (int(recentMonths.size()) > keep.months) recentMonths.erase(recentMonths.begin());
    for (size_t i = 0; i < all.size(); ++i) {
        const int month = monthKey(all[i].taken);
        if (!recentMonths.count(month) || months.count(month)) continue;
        months.insert(month);
        kept.insert(i);
    }
    std::vector<BackupFile> outside;
    for (size_t i = 0; i < all.size(); ++i)
        if (!kept.count(i)) outside.push_back(all[i]);
    return outside;
}

}  // namespace vandra::backup
