/*
 * Parses the command line into a certificate-set name or an error text; the first failing check
 * returns at once and leaves pkiName empty.
 */
#include "shell/startup/startup_arguments.h"

#include "shell/startup/standard_path.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

StartupArguments StartupArguments::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    // The default value applies when the option is absent, so a plain program start yields
    // kDefaultPkiName.
    const QCommandLineOption cert(QStringLiteral("cert"), QStringLiteral("Subdirectory with Certificates for the communication"),
                                  QStringLiteral("certificate"), QLatin1String(kDefaultPkiName));
    parser.addOption(cert);

    StartupArguments result;
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    // Any positional argument is an error; only the first one is named in the text.
    if (!parser.positionalArguments().isEmpty()) {
        result.error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
        return result;
    }
    // The name becomes part of resource and folder paths: "../x" must not lead elsewhere.
    const QString name = parser.value(cert);
    if (!StandardPath::isValidPkiName(name)) {
        result.error = QStringLiteral("Invalid certificate set name '%1': use only letters, digits, '-' and '_'.").arg(name);
        return result;
    }
    result.pkiName = name;
    return result;
}
