// The main of a Qt test of the program: the offscreen platform unless another one is asked for.
#pragma once

#include <QApplication>
#include <QTest>
#include <cstdlib>

#define LUMARIND_QTEST_MAIN(TestClass)                   \
    int main(int argc, char** argv) {                    \
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) { \
            setenv("QT_QPA_PLATFORM", "offscreen", 1);   \
        }                                                \
        QApplication app(argc, argv);                    \
        TestClass test;                                  \
        return QTest::qExec(&test, argc, argv);          \
    }
