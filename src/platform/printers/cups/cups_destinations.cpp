// SPDX-License-Identifier: MIT
// The destinations CUPS knows of, for the listing of printers.
#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/printers/cups/cups_printers.h"

namespace vt {

namespace {

// An absent option gives an empty string, so callers need no null check.
std::string optionOf(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value ? value : "";
}

// The numbers are IPP's printer-state values as text; an absent state arrives empty and becomes
// Unknown.
CupsDestination::State stateOf(const std::string& state) {
  if (state == "3") return CupsDestination::State::Idle;
  if (state == "4") return CupsDestination::State::Printing;
  if (state == "5") return CupsDestination::State::Stopped;
  return CupsDestination::State::Unknown;
}

CupsDestination destinationOf(const cups_dest_t& dest) {
  CupsDestination destination;
  destination.name = dest.name;
  // An instance is part of the name, as in "queue/instance", so it stays apart from its plain
  // queue when equal names are dropped.
  if (dest.instance) destination.name += "/" + std::string(dest.instance);
  destination.model = optionOf(dest, "printer-make-and-model");
  if (destination.model.empty()) destination.model = optionOf(dest, "printer-info");
  // CUPS calls a queue without a driver a "Local Raw Printer".
  destination.raw = destination.model.find("Raw") != std::string::npos;
  destination.state = stateOf(optionOf(dest, "printer-state"));
  destination.isDefault = dest.is_default != 0;
  // The type is a decimal number of flag bits. An absent one is read as 0, which leaves discovered
  // false.
  const unsigned long type = std::strtoul(optionOf(dest, "printer-type").c_str(), nullptr, 10);
  destination.discovered = (type & CUPS_PRINTER_DISCOVERED) != 0;
  return destination;
}

// Called by cupsEnumDests for each destination, with the vector as data. A removal notice adds
// nothing and leaves entries already collected in place; returning 1 keeps the enumeration going,
// where 0 would end it.
int collect(void* data, unsigned flags, cups_dest_t* dest) {
  auto& destinations = *static_cast<std::vector<CupsDestination>*>(data);
  if (!(flags & CUPS_DEST_FLAGS_REMOVED)) destinations.push_back(destinationOf(*dest));
  return 1;
}

}  // namespace

std::vector<CupsDestination> enumerateCupsDestinations(std::chrono::milliseconds time) {
  std::vector<CupsDestination> destinations;
  // The zero type and mask filter nothing out, and the null pointer means no cancel flag. The
  // vector outlives the callbacks, as they run inside this call.
  cupsEnumDests(CUPS_DEST_FLAGS_NONE, static_cast<int>(time.count()), nullptr, 0, 0, collect,
                &destinations);
  // Sorting puts equal names side by side, which std::unique needs: it drops only neighbours.
  std::sort(destinations.begin(), destinations.end(),
            [](const CupsDestination& a, const CupsDestination& b) { return a.name < b.name; });
  // A printer found on the network and also a queue shows once.
  destinations.erase(std::unique(destinations.begin(), destinations.end(),
                                 [](const CupsDestination& a, const CupsDestination& b) {
                                   return a.name == b.name;
                                 }),
                     destinations.end());
  return destinations;
}

}  // namespace vt
