/*
 * Sends the tamsel-export command line to one of eleven commands. It chooses a GUI or a core
 * application, takes the first argument as the command name and passes the rest to
 * runExportCommand with the matching ExportCommand. With no arguments the usage goes to stderr
 * with ExportUsageError. With --help or -h it goes to stdout with ExportOk. An unknown name prints
 * an error and the usage, then returns ExportUsageError.
 */
#include <cstring>
#include <memory>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include "export_args.h"

int main(int argc, char** argv)
{
    // A PDF report needs fonts and painting: a GUI application on the offscreen platform,
    // so no display is needed.
    bool pdf = false;
    // The scan runs over the raw argv because the platform has to be set before the application
    // object exists. An argument equal to --pdf counts wherever it stands.
    for (int i = 1; i < argc; ++i)
        pdf = pdf || std::strcmp(argv[i], "--pdf") == 0;
    if (pdf)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (pdf)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    // mid(1) drops the program name. For "tamsel-export record a.sld --json", args is [record,
    // a.sld, --json], and takeFirst then leaves [a.sld, --json] for the command.
    QStringList args = app->arguments().mid(1);
    const QList<ExportCommand> commands{recordCommand(),  profilesCommand(), oplogCommand(),   figuresCommand(),
                                        recoverCommand(), catalogCommand(),  historyCommand(), spcCommand(),
                                        adviseCommand(),  predictCommand(),  compareCommand()};
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        QTextStream(args.isEmpty() ? stderr : stdout) << exportUsage(commands);
        return args.isEmpty() ? ExportUsageError : ExportOk;
    }
    const QString name = args.takeFirst();
    for (const ExportCommand& command : commands)
        if (command.name == name)
            return runExportCommand(command, args);
    QTextStream(stderr) << "tamsel-export: unknown command '" << name << "'\n" << exportUsage(commands);
    return ExportUsageError;
}
