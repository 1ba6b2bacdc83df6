/*
 * Runs a Python SMTP server as a child process and reads back what it took through files in a
 * temporary folder. The constructor turns the options into script arguments. From then on the
 * server writes one .eml and one .json file per stored message and a line per login attempt, and
 * the reading methods parse those files afresh on each call.
 */
#include "support/MailServerFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace
{

// The arguments are read by position and must keep the order the constructor passes them in. The
// certificate is written before the server listens, and the port, picked by the system, is the
// line printed once it does. A message is numbered by the .json files already there: the first is
// 0000, the next 0001. Its .json is written under a .tmp name and renamed last, so a reader that
// sees it finds both files complete. The handler never awaits, so two messages cannot get the same
// number.
const char* smtpServerScript = R"PY(
import asyncio, json, os, sys
outdir, tls, login, user, password, cert, plainauth, content = sys.argv[1:9]
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

context = None
if tls == "1":
    import datetime, ipaddress, ssl
    from cryptography import x509
    from cryptography.x509.oid import NameOID
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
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
    keyfile = cert + ".key"
    with open(keyfile, "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.TraditionalOpenSSL,
                                  serialization.NoEncryption()))
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, keyfile)

def authenticator(server, session, envelope, mechanism, auth_data):
    # Notes how each login arrived.
    with open(os.path.join(os.path.dirname(outdir), "logins.log"), "a") as f:
        f.write("tls\n" if session.ssl is not None else "plain\n")
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user
          and auth_data.password.decode() == password)
    return AuthResult(success=ok, handled=False, auth_data=auth_data.login if ok else None)

class Handler:
    async def handle_DATA(self, server, session, envelope):
        if content == "refuse":
            return "554 5.7.1 Message refused"
        if content == "goaway":
            os._exit(0)
        n = len([f for f in os.listdir(outdir) if f.endswith(".json")])
        base = os.path.join(outdir, "%04d" % n)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        meta = {"from": envelope.mail_from, "rcpt": envelope.rcpt_tos, "tls": session.ssl is not None,
                "user": session.auth_data.decode() if session.authenticated else ""}
        with open(base + ".tmp", "w") as f:
            json.dump(meta, f)
        os.rename(base + ".tmp", base + ".json")
        return "250 OK"

def factory():
    return SMTP(Handler(), hostname="mail.test", tls_context=context, require_starttls=False,
                authenticator=authenticator, auth_required=(login == "1"), auth_require_tls=(plainauth != "1"))

loop = asyncio.new_event_loop()
server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
print(server.sockets[0].getsockname()[1], flush=True)
loop.run_forever()
)PY";

} // namespace

MailServerFixture::MailServerFixture(Options options)
{
    // The ë makes the password non-ASCII: the script decodes it as UTF-8, so a login in another
    // encoding does not match. The random part is up to 13 base-36 digits.
    password_ = QStringLiteral("Gëheim-") + QString::number(QRandomGenerator::global()->generate64(), 36);
    // Must exist before a message arrives, as the script lists this folder to number it and does
    // not create it.
    QDir(dir_.path()).mkdir(QStringLiteral("mails"));
    // The script compares the flags with "1" and the last argument with "refuse" and "goaway";
    // "take" matches neither and so stores the message.
    server_.start(dir_.filePath(QStringLiteral("smtpd.py")), smtpServerScript,
        {dir_.filePath(QStringLiteral("mails")), options.tls ? QStringLiteral("1") : QStringLiteral("0"),
            options.login ? QStringLiteral("1") : QStringLiteral("0"), user(), password_, certificateFile(),
            options.plainLogin ? QStringLiteral("1") : QStringLiteral("0"),
            options.content == Options::Content::Refuse       ? QStringLiteral("refuse")
                : options.content == Options::Content::GoAway ? QStringLiteral("goaway")
                                                              : QStringLiteral("take")},
        10000, 15000);
}

// The script writes this file only with the tls option on. The certificate is self-signed and
// marked as a CA, so a client can be given it as its own trust root. The private key lies beside
// it with .key appended.
QString MailServerFixture::certificateFile() const
{
    return dir_.filePath(QStringLiteral("server.pem"));
}

QStringList MailServerFixture::loginsSeen() const
{
    QFile log(dir_.filePath(QStringLiteral("logins.log")));
    // The script creates the log at the first login attempt, so a missing file means none so far.
    // Attempts with a wrong password are listed too, as the line is written before the check.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QList<MailServerFixture::Received> MailServerFixture::messages() const
{
    QList<Received> list;
    const QDir mails(dir_.filePath(QStringLiteral("mails")));
    // The zero-padded numbers make name order the order of arrival. Listing only .json files
    // leaves out a message still being written.
    for (const QString& name : mails.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile meta(mails.filePath(name));
        QFile eml(mails.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".eml")));
        // A message is returned only when both its files can be read.
        if (!meta.open(QIODevice::ReadOnly) || !eml.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject o = QJsonDocument::fromJson(meta.readAll()).object();
        Received r;
        r.from = o.value(QStringLiteral("from")).toString();
        for (const QJsonValue& v : o.value(QStringLiteral("rcpt")).toArray())
            r.recipients << v.toString();
        r.tls = o.value(QStringLiteral("tls")).toBool();
        // The script writes an empty string here when the session did not log in.
        r.user = o.value(QStringLiteral("user")).toString();
        r.content = eml.readAll();
        list << r;
    }
    return list;
}
