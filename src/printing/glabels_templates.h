// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/environment.h"
#include "core/label_stock.h"
#include "core/xml_tree.h"

namespace vt {

// gLabels' template database, read as data: files of <Template> elements, each a product by
// brand and part number with its page, one label shape and the grid it is laid out in.
// Rectangular labels become stocks, and round ones with the square inside the circle as the
// printable area; other shapes, and templates of several shapes or grids, are left out. A
// template of one label on a page of no paper size, the size of the label, is a roll. "equiv"
// templates take the geometry of the template they name. A file that cannot be read or parsed
// gives a warning, as does a template whose figures cannot be read; neither stops the reading.
// A template whose geometry fails stockProblem gives a warning too, and stays among the
// stocks, so that choosing it says why it cannot be had.

// gLabels' paper sizes by id ("A4", "US-Letter"), read from paper-sizes.xml.
using PaperSizes = std::map<std::string, PaperSize>;
PaperSizes readGlabelsPaperSizes(const std::string& path, XmlFiles& files,
                                 std::vector<std::string>& warnings);

// The folders of the database, the user's own first so that they win over the system's:
// $XDG_CONFIG_HOME (or ~/.config) with libglabels/templates, then gLabels' older user folder
// ~/.glabels, then each of $XDG_DATA_DIRS (or /usr/local/share and /usr/share) with
// libglabels-3.0/templates.
std::vector<std::string> glabelsTemplateFolders(const Environment& environment);

// The stocks of the template files (*.template and *-templates.xml) in the folders, in the
// folders' order and by file name within one; the paper sizes come from the first folder's
// paper-sizes.xml that there is, with A4 and US-Letter known without one.
std::vector<LabelStock> readGlabelsTemplates(const std::vector<std::string>& folders,
                                             XmlFiles& files, std::vector<std::string>& warnings);

}  // namespace vt
