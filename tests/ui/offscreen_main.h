// The main of a Qt test of the program: the offscreen platform unless another one is asked for,
// and the program's faces.
#pragma once

#include <QApplication>
#include <QTest>
#include <cstdlib>

#include "ui/core/form_fonts.h"

#define LUMARIND_QTEST_MAIN(TestClass)                   \
    int main(int argc, char** argv) {                    \
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) { \
            setenv("QT_QPA_PLATFORM", "offscreen", 1);   \
        }                                                \
        QApplication app(argc, argv);                    \
        ui::UseFormFonts();                              \
        TestClass test;                                  \
        return QTest::qExec(&test, argc, argv);          \
    }
