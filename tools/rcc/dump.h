// A plain-text listing of compiled resources, one line per item or control, for tests and for people.
#pragma once

#include <string>

#include "tools/rcc/model.h"

namespace brixel::rcc {

std::string dump(const ResourceScript& script);

}  // namespace brixel::rcc
