/*
 * Removes the PDF/A identification from a document's XMP metadata by running regular expressions
 * over the decoded packet text. It then copies Producer and Creator from the document information
 * into the matching XMP properties and writes the packet back unfiltered. Only a packet containing
 * pdfaid:part is changed. setProperty rewrites properties the packet already has and adds none.
 */
#include "pdflib/pdfa_claim.h"

#include <QRegularExpression>
#include <QString>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>

namespace vellora {

namespace {

// The identification properties removed, each in both attribute form and element form.
const QString kClaimProperties = QStringLiteral("(?:part|conformance|amd|rev)");

QString xmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Sets an XMP property written as an attribute (prefix:Name="...") or as an element
// (<prefix:Name>...</prefix:Name>); a property the packet does not hold is left out.
void setProperty(QString& xmp, const QString& name, const QString& value) {
    // An empty or missing Info entry leaves the XMP value as it was instead of blanking it.
    if (value.isEmpty()) return;
    const QString escapedName = QRegularExpression::escape(name);
    const QRegularExpression attribute(escapedName +
                                       QStringLiteral("\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    // Every occurrence is replaced, and a single-quoted attribute comes back double-quoted.
    xmp.replace(attribute, name + QStringLiteral("=\"") + xmlEscaped(value) + QLatin1Char('"'));
    const QRegularExpression element(QStringLiteral("<%1>[^<]*</%1>").arg(escapedName));
    xmp.replace(element, QStringLiteral("<%1>%2</%1>").arg(name, xmlEscaped(value)));
}

QString infoText(QPDF& pdf, const char* key) {
    QPDFObjectHandle value = pdf.getTrailer().getKey("/Info").getKey(key);
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
}

}  // namespace

QPDFObjectHandle withdrawPdfaClaim(QPDF& pdf) {
    QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
    if (!metadata.isStream()) return {};
    const auto data = metadata.getStreamData(qpdf_dl_generalized);
    QString xmp = QString::fromUtf8(reinterpret_cast<const char*>(data->getBuffer()),
                                    static_cast<qsizetype>(data->getSize()));
    static const QRegularExpression claim(QStringLiteral("pdfaid:part"));
    if (!claim.match(xmp).hasMatch()) return {};

    const QRegularExpression attributes(
        QStringLiteral("\\s+pdfaid:%1\\s*=\\s*(\"[^\"]*\"|'[^']*')").arg(kClaimProperties));
    xmp.remove(attributes);
    // The backreference makes the closing tag match the opening one, so a mismatched pair such as
    // <pdfaid:part>1</pdfaid:rev> is left in place.
    const QRegularExpression elements(
        QStringLiteral("\\s*<pdfaid:(%1)>[^<]*</pdfaid:\\1>").arg(kClaimProperties));
    xmp.remove(elements);
    setProperty(xmp, QStringLiteral("pdf:Producer"), infoText(pdf, "/Producer"));
    setProperty(xmp, QStringLiteral("xmp:CreatorTool"), infoText(pdf, "/Creator"));

    // Metadata stays readable without decoding, as XMP packets are meant to be.
    metadata.replaceStreamData(xmp.toStdString(), QPDFObjectHandle::newNull(),
                               QPDFObjectHandle::newNull());
    return metadata;
}

}  // namespace vellora
