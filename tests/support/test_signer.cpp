/*
 * Creates a throw-away NSS certificate database holding one self-signed certificate. It then
 * drives poppler's pdfsig to sign PDFs with that certificate and to read back its verdicts. The
 * constructor does all the setup in order (database, random seed file, certificate) and sets the
 * ready flag only when every step succeeded. sign and verdicts both point pdfsig at the same
 * database and nickname. A failing step stores its message in the shared error text.
 */
#include "support/test_signer.h"

#include <QFile>
#include <QRandomGenerator>

#include "support/pdf_render_check.h"

namespace vellora::test {

namespace {

// The nickname the certificate is created under in the constructor, and the one sign passes with
// -nick to find it again.
const QString kNickname = QStringLiteral("signer");

// Example: step "certutil -N", exit 1, errors "bad\n" and empty output give "certutil -N failed
// (exit 1): bad\n". Errors and output are joined without a separator.
QString describe(const QString& step, const ToolResult& result) {
    return QStringLiteral("%1 failed (exit %2): %3%4")
        .arg(step)
        .arg(result.exitCode)
        .arg(result.errors, result.output);
}

}  // namespace

QStringList TestSigner::missingTools() {
    return test::missingTools({QStringLiteral("pdfsig"), QStringLiteral("certutil")});
}

TestSigner::TestSigner() {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder: ") + m_dir.errorString();
        return;
    }
    if (!missingTools().isEmpty()) {
        m_error = QStringLiteral("not installed: ") + missingTools().join(QStringLiteral(", "));
        return;
    }
    // --empty-password creates the database without a password, so later certutil and pdfsig runs
    // need none.
    const ToolResult created =
        runTool(QStringLiteral("certutil"), {QStringLiteral("-N"), QStringLiteral("-d"), database(),
                                             QStringLiteral("--empty-password")});
    if (!created.ok()) {
        m_error = describe(QStringLiteral("certutil -N"), created);
        return;
    }
    // certutil seeds the key generation from this file instead of asking for keystrokes.
    QFile noise(m_dir.filePath(QStringLiteral("noise")));
    if (!noise.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write the noise file: ") + noise.errorString();
        return;
    }
    // 2048 random bytes, filled as 512 32-bit words.
    QByteArray bytes(2048, '\0');
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                          bytes.size() / int(sizeof(quint32)));
    noise.write(bytes);
    noise.close();
    // -S -x makes the key and a self-signed certificate in one step. -g 2048 is the RSA key size
    // in bits, -v 120 the validity in months, and -z feeds in the noise file written above.
    const ToolResult certificate = runTool(
        QStringLiteral("certutil"),
        {QStringLiteral("-S"), QStringLiteral("-x"), QStringLiteral("-n"), kNickname,
         QStringLiteral("-s"), QStringLiteral("CN=Vellora Test Signer"), QStringLiteral("-t"),
         QStringLiteral("CT,C,C"), QStringLiteral("-k"), QStringLiteral("rsa"),
         QStringLiteral("-g"), QStringLiteral("2048"), QStringLiteral("-v"), QStringLiteral("120"),
         QStringLiteral("-d"), database(), QStringLiteral("-z"), noise.fileName()});
    if (!certificate.ok()) {
        m_error = describe(QStringLiteral("certutil -S"), certificate);
        return;
    }
    m_ready = true;
}

QString TestSigner::database() const {
    // The sql: prefix selects NSS's SQLite database format, kept in the temporary folder.
    return QStringLiteral("sql:") + m_dir.path();
}

bool TestSigner::sign(const QString& source, const QString& target, const QString& password) {
    QStringList arguments{QStringLiteral("-add-signature"), QStringLiteral("-nssdir"), database(),
                          QStringLiteral("-nick"), kNickname};
    // -upw is passed only for a non-empty password, so an unencrypted source is opened without
    // one.
    if (!password.isEmpty()) arguments << QStringLiteral("-upw") << password;
    arguments << source << target;
    const ToolResult result = runTool(QStringLiteral("pdfsig"), arguments);
    // pdfsig reports some failures (a wrong password) with exit status 0 and no output file.
    if (!result.ok() || !QFile::exists(target)) {
        m_error = describe(QStringLiteral("pdfsig -add-signature"), result);
        return false;
    }
    return true;
}

QList<SignatureVerdict> TestSigner::verdicts(const QString& pdfPath, const QString& password) {
    QStringList arguments{QStringLiteral("-nssdir"), database(), QStringLiteral("-no-ocsp")};
    if (!password.isEmpty()) arguments << QStringLiteral("-upw") << password;
    arguments << pdfPath;
    const ToolResult result = runTool(QStringLiteral("pdfsig"), arguments);
    // The error text is cleared on success. The output is still parsed when pdfsig failed, so a
    // partial list can come back alongside an error.
    m_error = result.ok() ? QString() : describe(QStringLiteral("pdfsig"), result);
    QList<SignatureVerdict> found;
    // Each "Signature #" line starts a new verdict, and the lines after it fill the latest one;
    // lines before the first are skipped. section(": ", 1) keeps everything after the first ": ",
    // so "- Signature Validation: Signature is Valid." gives "Signature is Valid.".
    for (const QString& line : result.output.split(QLatin1Char('\n'))) {
        const QString entry = line.trimmed();
        if (entry.startsWith(QLatin1String("Signature #"))) {
            found.append(SignatureVerdict{});
        } else if (found.isEmpty()) {
            continue;
        } else if (entry.startsWith(QLatin1String("- Signature Field Name: "))) {
            found.last().fieldName = entry.section(QStringLiteral(": "), 1);
        } else if (entry.startsWith(QLatin1String("- Signature Validation: "))) {
            found.last().validation = entry.section(QStringLiteral(": "), 1);
        } else if (entry == QLatin1String("- Total document signed")) {
            found.last().coversWholeFile = true;
        }
    }
    return found;
}

}  // namespace vellora::test
