/*
 * Reads the file named by source line by line into text, adding "<br>" after every line including
 * the last. Setting the same path again rereads nothing.
 */
#include "shell/text/text_file_reader.h"

#include <QDebug>
#include <QFile>
#include <QTextStream>

TextFileReader::TextFileReader(QObject* parent)
    : QObject(parent)
{
}

void TextFileReader::setSource(const QString& path)
{
    if (path == m_source)
        return;
    m_source = path;
    emit sourceChanged();
    m_text.clear();

    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        QString line;
        while (in.readLineInto(&line))
            m_text += line + QStringLiteral("<br>");
    } else {
        qDebug() << "file not open" << path;
    }
    emit textChanged();
}
