// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the help box shows its text whole: each line of the text on one line of the box,
// the last one above the box's bottom, nothing scrolled.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "window/main_window.h"

namespace velimo::test {

// Empty when the help shows whole, else what is wrong. Opens the help box and closes it.
inline QByteArray help_box_fault(MainWindow& window) {
    window.editor().toggle_help();
    QCoreApplication::processEvents();
    QByteArray fault;
    auto* text = window.help_panel()->findChild<QPlainTextEdit*>();
    if (!text) {
        fault = "no text in the help box";
    } else {
        QTextDocument* d = text->document();
        int lines = 0;
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
            lines += b.layout()->lineCount();
            if (b.layout()->lineCount() > 1 && fault.isEmpty())
                fault = "wrapped: \"" + b.text().toUtf8() + "\"";
        }
        QTextCursor end(d->lastBlock());
        end.movePosition(QTextCursor::EndOfBlock);
        const QRect last = text->cursorRect(end);
        if (fault.isEmpty() && lines != d->blockCount()) fault = "lines wrapped";
        if (fault.isEmpty() && text->verticalScrollBar()->value() != 0) fault = "scrolled";
        if (fault.isEmpty() && last.bottom() >= text->viewport()->height())
            fault = "cut below: " + QByteArray::number(last.bottom()) +
                    " >= " + QByteArray::number(text->viewport()->height());
    }
    window.editor().close_help();
    return fault;
}

}  // namespace velimo::test
