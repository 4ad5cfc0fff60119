#include "loopbackserver.h"

#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>

namespace tarvo::test {

namespace {
QByteArray phrase(int status) {
    static const QHash<int, QByteArray> phrases = {
        {200, "OK"}, {302, "Found"}, {404, "Not Found"}, {500, "Internal Server Error"}};
    return phrases.value(status, "Status");
}

// Made for these tests: a P-256 key and a certificate for 127.0.0.1 that
// signs itself, valid for a hundred years.
const char kKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgRa+eqqYWiI609mwT
fExU75q9xllEXcr3rQsEt6bPirChRANCAASDbh3uI6g4oahVvm117q+UTBjIgGD3
HpYKJhHjp3WgnPOpX4vyWxZ94UMpaLxOdD+kzi6A3zNoZR1d5UFqBLHy
-----END PRIVATE KEY-----)";
const char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUFgwW6JJsMx6nZMdq0JmbM5bvR1EwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIwODAyMDQwNloYDzIxMjYxMTE0
MDIwNDA2WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAASDbh3uI6g4oahVvm117q+UTBjIgGD3HpYKJhHjp3WgnPOpX4vyWxZ9
4UMpaLxOdD+kzi6A3zNoZR1d5UFqBLHyo2QwYjAdBgNVHQ4EFgQUXt8dt3wRuTgJ
V38MS2DZhipymWEwHwYDVR0jBBgwFoAUXt8dt3wRuTgJV38MS2DZhipymWEwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IFyHBNRc5+glvgGrifdDM+sW2bcQsfcFSfaPb82GVZ5sAiEA50Zsmnj1lizeyoYU
+aB0S49gEcihiVcXZFs59BWqYrU=
-----END CERTIFICATE-----)";
} // namespace

QSslCertificate LoopbackServer::certificate() {
    return QSslCertificate(QByteArray(kCertificate), QSsl::Pem);
}

LoopbackServer::LoopbackServer(Transport transport) : m_transport(transport) {
    if (transport == Transport::Https) {
        auto secure = std::make_unique<QSslServer>();
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(certificate());
        conf.setPrivateKey(QSslKey(QByteArray(kKey), QSsl::Ec, QSsl::Pem));
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        secure->setSslConfiguration(conf);
        m_server = std::move(secure);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    m_server->listen(QHostAddress::LocalHost, 0);
    // Announced once a connection is ready: for TLS, after the handshake.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* s = m_server->nextPendingConnection()) {
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            auto* buffer = new QByteArray;
            connect(s, &QObject::destroyed, s, [buffer] { delete buffer; });
            connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
                buffer->append(s->readAll());
                // Every complete request on the connection is answered.
                for (qsizetype end; (end = buffer->indexOf("\r\n\r\n")) >= 0;) {
                    const QByteArray request = buffer->left(end);
                    buffer->remove(0, end + 4);
                    answer(s, request);
                }
            });
        }
    });
}

LoopbackServer::~LoopbackServer() = default;

void LoopbackServer::serve(const QString& path, const QByteArray& body, int status) {
    m_routes.insert(path, Route{status, body, Fault::None});
}

void LoopbackServer::fault(const QString& path, Fault fault, const QByteArray& body) {
    m_routes.insert(path, Route{200, body, fault});
}

QUrl LoopbackServer::url(const QString& path) const {
    const QString scheme =
        m_transport == Transport::Https ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(
        QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(m_server->serverPort()).arg(path));
}

void LoopbackServer::answer(QTcpSocket* s, const QByteArray& request) {
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = line.size() > 1 ? QString::fromUtf8(line[1]) : QString();
    requests << path;
    const auto it = m_routes.constFind(path);
    const Route route = it != m_routes.cend() ? *it : Route{404, "no such file", Fault::None};

    auto head = [&](int status, qint64 length, const QByteArray& extra = QByteArray()) {
        return "HTTP/1.1 " + QByteArray::number(status) + ' ' + phrase(status) +
               "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
               QByteArray::number(length) + "\r\n" + extra + "Connection: close\r\n\r\n";
    };
    const QByteArray& body = route.body;
    const QByteArray half = body.left(body.size() / 2);
    switch (route.fault) {
    case Fault::None:
        s->write(head(route.status, body.size()) + body);
        s->disconnectFromHost();
        break;
    case Fault::ResetHalfway:
        s->write(head(200, body.size()) + half);
        s->flush();
        s->waitForBytesWritten(1000);
        s->abort();
        break;
    case Fault::ShortBody:
        s->write(head(200, body.size()) + half);
        s->disconnectFromHost();
        break;
    case Fault::Stall:
        s->write(head(200, body.size()) + body.left(16));
        s->flush();
        break;
    case Fault::RedirectLoop:
        // The connection stays open for the next request of the loop.
        s->write("HTTP/1.1 302 Found\r\nContent-Length: 0\r\nLocation: " + url(path).toEncoded() +
                 "\r\n\r\n");
        break;
    }
}

} // namespace tarvo::test
