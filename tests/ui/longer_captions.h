// A translator that makes chosen texts longer, as a translation longer than the source would: for
// the layouts that must give such a translation its room.
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <utility>

// Translates the texts it is given, in every context, to themselves with `tail` added; every
// other text keeps its source.
class LongerCaptions : public QTranslator {
  public:
    LongerCaptions(QStringList sources, QString tail)
        : sources_(std::move(sources)), tail_(std::move(tail)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override {
        const QString text = QString::fromUtf8(source);
        return sources_.contains(text) ? text + tail_ : QString();
    }

  private:
    QStringList sources_;
    QString tail_;
};
