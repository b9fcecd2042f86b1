// The calls of one registration, in the order the module made them, as
// lines such as "AddName ZRV Tarvine2" or "AddProperty 11 1515353716".
#pragma once

#include <string>
#include <vector>

namespace aaxhost {

using DescriptionLog = std::vector<std::string>;

} // namespace aaxhost
