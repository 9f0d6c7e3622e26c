#pragma once

// The fuzz targets: each takes one input of arbitrary bytes, checks its invariants and aborts on a
// violation. libFuzzer drives them in the clang build (VORUZE_FUZZ); the replay program runs the
// checked-in corpus through the same functions in every test run.

#include <cstddef>
#include <cstdint>

// The INI reader on a file holding the input: no crash, no hang, sections listed once each.
void FuzzIniReader(const uint8_t *data, size_t size);

// One INI write on a file: the input is "<op><section>\x01<key>\x01<value>\x00<file bytes>". After a
// write the written key reads back and every other key reads as before; a refused write leaves the file
// byte for byte. A removal removes that section only.
void FuzzIniWriter(const uint8_t *data, size_t size);

// The sheet-file reader: whatever it accepts, written out and read again, gives the same sheet.
void FuzzSheetReader(const uint8_t *data, size_t size);
