/*
 * Declares the emitters, each turning a parsed Catalogue into the complete text of one generated
 * file. main decides the path and writes the file only when its content changed.
 */
#pragma once

#include "Catalogue.h"

#include <string>

namespace remotegen {

std::string emitMethodIds(const Catalogue &catalogue);
std::string emitShapeIds(const Catalogue &catalogue);
std::string emitShapeData(const Catalogue &catalogue);
std::string emitCatalogueData(const Catalogue &catalogue);
std::string emitClientHeader(const Catalogue &catalogue);
std::string emitClientSource(const Catalogue &catalogue);
std::string emitServerHeader(const Catalogue &catalogue);
std::string emitServerSource(const Catalogue &catalogue);
std::string emitMethodList(const Catalogue &catalogue);
std::string emitRoundTripCases(const Catalogue &catalogue);

} // namespace remotegen
