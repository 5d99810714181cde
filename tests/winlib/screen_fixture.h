#pragma once
// A fixture for screen tests: a fresh virtual 80 x 25 display selected as the platform,
// the settings table restored after each test, and helpers that build golden pictures.

#include "winlib/virtual_platform.h"
#include "winlib/winlib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ScreenTest : public ::testing::Test {
  protected:
    explicit ScreenTest(uint16_t cols = 80, uint16_t rows = 25) : vp(cols, rows) {}

    void SetUp() override {
        std::copy(std::begin(LibSettings), std::end(LibSettings), savedSettings);
        setPlatform(&vp);
    }

    void TearDown() override {
        while (firstWindow) {
            WinDestroy(lastWindow);
        }
        if (libIsOpen) {
            LibClose();
        }
        setPlatform(nullptr);
        std::copy(std::begin(savedSettings), std::end(savedSettings), LibSettings);
        screenCols = screenRows = 0;
    }

    // Lines joined by newlines, as VirtualPlatform::text returns them.
    static std::string picture(const std::vector<std::string>& lines) {
        std::string out;
        for (size_t i = 0; i < lines.size(); ++i) {
            out += (i ? "\n" : "") + lines[i];
        }
        return out;
    }

    // A frame template with the style, no titles and no shadow.
    static Frame frameOf(uint16_t style, uint8_t attr = 0x70) {
        Frame f;
        f.style = style;
        f.frameAttr = attr;
        return f;
    }

    VirtualPlatform vp;
    uint16_t savedSettings[LIB_SETTING_COUNT];
};
