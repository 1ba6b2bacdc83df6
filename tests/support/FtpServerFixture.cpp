/*
 * Runs an FTP server as a Python script whose files all lie in one temporary folder: the script,
 * the served root, the certificate and a log of how passwords arrived. The constructor prepares
 * the folder and starts the script with its settings as arguments. The script binds port 0, so the
 * system picks a free port, and prints the number. The log lies beside the root, so clients do not
 * see it among the served files.
 */
#include "support/FtpServerFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace
{

const char* serverScript = R"PY(
import sys
root, user, password, tls, limit, cert = sys.argv[1:7]
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

if tls == "1":
    try:
        from pyftpdlib.handlers import TLS_FTPHandler
        from cryptography import x509
        from cryptography.x509.oid import NameOID
        from cryptography.hazmat.primitives import hashes, serialization
        from cryptography.hazmat.primitives.asymmetric import ec
    except ImportError as e:
        print("NOTLS " + str(e), flush=True)
        sys.exit(3)
    import datetime, ipaddress
    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "127.0.0.1")])
    now = datetime.datetime.utcnow()
    certificate = (x509.CertificateBuilder().subject_name(name).issuer_name(name)
        .public_key(key.public_key()).serial_number(x509.random_serial_number())
        .not_valid_before(now - datetime.timedelta(days=1))
        .not_valid_after(now + datetime.timedelta(days=30))
        .add_extension(x509.SubjectAlternativeName([x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]), False)
        .add_extension(x509.BasicConstraints(ca=True, path_length=None), True)
        .sign(key, hashes.SHA256()))
    with open(cert, "wb") as f:
        f.write(certificate.public_bytes(serialization.Encoding.PEM))
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.TraditionalOpenSSL,
                                  serialization.NoEncryption()))
    from pyftpdlib.handlers import TLS_DTPHandler

    class TlsDtp(TLS_DTPHandler):
        # curl starts the data connection's handshake before it sends the transfer command;
        # the stock handler closes a data connection that reads before a command.
        def readable(self):
            return True if self._ssl_accepting else self.receive

    class Handler(TLS_FTPHandler):
        pass
    Handler.certfile = cert
    Handler.dtp_handler = TlsDtp
else:
    class Handler(FTPHandler):
        pass

import os
passwords = os.path.join(os.path.dirname(root), "passwords.log")
class Recording(Handler):
    # Notes how each password arrived.
    def ftp_PASS(self, line):
        with open(passwords, "a") as f:
            f.write("tls\n" if getattr(self, "_ssl_established", False) else "plain\n")
        return super().ftp_PASS(line)
Handler = Recording

authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
Handler.authorizer = authorizer
Handler.auth_failed_timeout = 0
if int(limit) > 0:
    class Dtp(ThrottledDTPHandler):
        pass
    Dtp.read_limit = int(limit)
    Dtp.write_limit = int(limit)
    Handler.dtp_handler = Dtp
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.address[1], flush=True)
server.serve_forever()
)PY";

} // namespace

FtpServerFixture::FtpServerFixture(Options options)
{
    // Base 36 gives digits and lower-case letters, at most 13 of them for 64 bits, so the password
    // needs no quoting in a command or URL.
    password_ = QString::number(QRandomGenerator::global()->generate64(), 36);
    // The folder has to exist before the script runs, since pyftpdlib refuses a user whose home
    // directory is missing.
    QDir(dir_.path()).mkdir(QStringLiteral("root"));
    // The order of this list must match the script's sys.argv[1:7]: root, user, password, TLS
    // flag, byte limit, certificate path.
    server_.start(dir_.filePath(QStringLiteral("server.py")), serverScript,
        {root(), user(), password_, options.tls ? QStringLiteral("1") : QStringLiteral("0"),
            QString::number(options.bytesPerSecond), certificateFile()},
        120000, 120000);
}

QString FtpServerFixture::root() const
{
    return dir_.filePath(QStringLiteral("root"));
}

// Empty as long as no password has arrived, because the script creates the log with the first one.
// The lines "tls" and "plain" give two entries; the newline after the last adds none.
QStringList FtpServerFixture::passwordsSeen() const
{
    QFile log(dir_.filePath(QStringLiteral("passwords.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The path is fixed, but the script writes the file only when TLS is on.
QString FtpServerFixture::certificateFile() const
{
    return dir_.filePath(QStringLiteral("server.pem"));
}
