// A second process for the history-file tests, with the application-data folder given on the
// command line:
//   history_helper <folder> dump-device <id>       prints every field of dev_<id>.json
//   history_helper <folder> dump-parameters <id>   prints every field of par_<id>.json
//   history_helper <folder> rewrite-large-device   saves the two versions of the large device
//                                                  file in turn, forever; "ready" after the first

#include "history_records.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: history_helper <application-data folder> <command> [id]\n";
        return 2;
    }
    qputenv("XDG_DATA_HOME", argv[1]);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
    QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio"));
    QCoreApplication app(argc, argv);

    const std::string command = argv[2];
    if (command == "dump-device" && argc == 4) {
        DeviceFile record;
        if (!record.load(argv[3]))
            return 1;
        std::cout << HistoryRecords::dump(record);
        return 0;
    }
    if (command == "dump-parameters" && argc == 4) {
        ParameterFile set;
        if (!set.load(argv[3]))
            return 1;
        std::cout << HistoryRecords::dump(set);
        return 0;
    }
    if (command == "rewrite-large-device") {
        const DeviceFile versions[] = {HistoryRecords::largeDevice(0), HistoryRecords::largeDevice(1)};
        if (!versions[0].save())
            return 1;
        std::cout << "ready" << std::endl;
        for (unsigned long n = 1;; ++n)
            if (!versions[n % 2].save())
                return 1;
    }
    std::cerr << "history_helper: unknown command " << command << "\n";
    return 2;
}
