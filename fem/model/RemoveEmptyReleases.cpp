#include "fem/model/RemoveEmptyReleases.h"

#include <algorithm>
#include <string_view>

namespace {

bool releases_something(const std::string& flag)
{
    return std::string_view(flag).substr(0, 6).find('1') != std::string_view::npos;
}

} // namespace

void RemoveEmptyReleases(std::vector<kyRels>& releases)
{
    std::erase_if(releases,
                  [](const kyRels& r) { return !releases_something(r.end1_Flag) && !releases_something(r.end2_Flag); });
    std::stable_sort(releases.begin(), releases.end(),
                     [](const kyRels& a, const kyRels& b) { return a.number < b.number; });
}
