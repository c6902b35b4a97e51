/*
 * Passes the arguments after the program name to runBatchCommand, whose result becomes the exit
 * code.
 */
#include <QCoreApplication>

#include "cli/batchcommand.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return int(orvinet::runBatchCommand(arguments));
}
