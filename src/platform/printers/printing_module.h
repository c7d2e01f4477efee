// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/printer_port.h"
#include "core/xml_tree.h"
#include "platform/printers/module_settings.h"

namespace vt {

// The printers that need libcups (CUPS queues, IPP printers by their address) and the XML
// parser that gLabels' templates are read with. They live in a shared library of the
// program's own, loaded the first time one is needed, so the full screen starts without those
// libraries; the PDF pages are the pages module's (pages_module.h).
// A destination CUPS knows of: a queue of the server, or a printer it found on the network.
struct CupsDestination {
  std::string name;   // the queue, as cups:NAME names it
  std::string model;  // printer-make-and-model or printer-info, as the server says
  enum class State { Idle, Printing, Stopped, Unknown };
  State state = State::Unknown;
  bool raw = false;         // a queue without a driver, which takes the raw text
  bool isDefault = false;   // the default destination (cups:)
  bool discovered = false;  // found on the network, no queue of the server yet
};

class PrintingModule {
 public:
  virtual ~PrintingModule() = default;
  // A CUPS queue, or the default destination for an empty name; implicit when the
  // environment did not name it, so that it counts only while CUPS has a default. Every step
  // that waits for the server gives up after the settings' stall limit.
  virtual std::unique_ptr<PrinterTarget> cupsPrinter(std::string queue, bool implicit) = 0;
  // A driverless printer by its address, ipp:// or ipps://, with the same limit.
  virtual std::unique_ptr<PrinterTarget> ippPrinter(std::string uri) = 0;
  // The destinations of the server, and those CUPS finds on the network within the time,
  // sorted by name.
  virtual std::vector<CupsDestination> cupsDestinations(std::chrono::milliseconds time) = 0;
  // The XML file at path as an element tree (platform/xml/xml_reader.h).
  virtual XmlFile readXml(const std::string& path) = 0;
};

}  // namespace vt

// The module's entry: a module made with the settings, which the caller deletes.
extern "C" vt::PrintingModule* vellotagger_printing_module(const vt::ModuleSettings& settings);
