#include "port_list.h"

#include <QDir>
#include <QSerialPortInfo>

namespace weaver::can {

QStringList EnumPorts() {
    QStringList ports;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) ports << port.portName();
    ports.sort();
    const QString simulated = qEnvironmentVariable("WEAVER_DEVSIM_DIR", "/tmp/weaver-devsim");
    for (const QFileInfo& link :
         QDir(simulated).entryInfoList(QDir::System | QDir::Files, QDir::Name)) {
        ports << link.absoluteFilePath();
    }
    return ports;
}

}  // namespace weaver::can
