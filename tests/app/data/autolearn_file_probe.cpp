// A second process that reads an auto-learn file: loads the record of the id given, under the
// application-data folder given, and prints every field (AutoLearnFileDump). Exit code 0 when
// the file was loaded, 1 otherwise.
//
//   kivo_autolearn_file_probe <XDG data home> <id>

#include "autolearn_file_dump.h"

#include "data/autolearn_file.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kivo_autolearn_file_probe <data home> <id>\n";
        return 2;
    }
    qputenv("XDG_DATA_HOME", QByteArray(argv[1]));
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
    QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio"));

    AutoLearn::File file;
    if (!file.load(argv[2]))
        return 1;
    std::cout << AutoLearnFileDump::file(file);
    return 0;
}
