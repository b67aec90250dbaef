#pragma once

#include "runstate/comms_t.h"

#include <QString>

#include <cstdint>

// Product codes between their stored forms (code, code14) and the register's 14-digit key.
namespace linkutil {

inline constexpr int16_t pluFile = 17;

QString FormatPluNumber(comms::comms_t& ct, const QString& code, int16_t file_Number);
QString FormatedBarcode(QString& code);
QString removeLeadingZeros(const QString& s);
QString removeBarcodeFormatChr(QString& barcode, bool pad_to_14);

bool fileHasTermField(comms::comms_t& ct, int16_t file, int16_t fieldNum = 8);
QString z2modeParam(comms::comms_t& ct, int16_t Value, int16_t file);

} // namespace linkutil
