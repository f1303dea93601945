/*
 * Draws the program's pictures with QPainter on transparent pixmaps instead of loading image
 * files. Three shared colours and two helpers, a blank square canvas and a plus-shaped cross, feed
 * every picture. Botao picks a drawing by the button's object name on a 48-pixel canvas; an
 * unknown name yields a blank transparent icon. Marca scales to any side, Portal to any height,
 * and Janela is Marca at 64 pixels.
 */
#include "shell/Figuras.h"

#include <QPainter>
#include <QPainterPath>

namespace Figuras {

namespace {

const QColor azul(0x1f, 0x5a, 0x96);
const QColor verde(0x2e, 0x8b, 0x57);
const QColor vermelho(0xb0, 0x30, 0x30);

// The fill matters: a new QPixmap's contents are undefined, so without it the parts not drawn
// would show noise.
QPixmap tela(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    return p;
}

// Both bars are the middle third of r, giving a plus centred in it; for a 14-wide square t is
// about 4.67, the vertical bar runs from left+4.67 with width 4.67 and full height, and the
// corners round by t/5.
void cruz(QPainter& g, const QRectF& r, const QColor& cor)
{
    const qreal t = r.width() / 3;
    g.setPen(Qt::NoPen);
    g.setBrush(cor);
    g.drawRoundedRect(QRectF(r.left() + t, r.top(), t, r.height()), t / 5, t / 5);
    g.drawRoundedRect(QRectF(r.left(), r.top() + t, r.width(), t), t / 5, t / 5);
}

} // namespace

QIcon Botao(const QString& chave)
{
    QPixmap p = tela(48);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPen linha(azul, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (chave == QLatin1String("BtnAtendimentoIndividualizado")) {
        g.setPen(Qt::NoPen);
        g.setBrush(azul);
        g.drawEllipse(QRectF(16, 6, 16, 16));
        // A head and a rounded body, with a small red cross overlapping the lower right of the
        // body.
        g.drawRoundedRect(QRectF(9, 25, 30, 18), 8, 8);
        cruz(g, QRectF(31, 29, 14, 14), vermelho);
    } else if (chave == QLatin1String("BtnAtendimentoConsolidado")) {
        g.setPen(Qt::NoPen);
        // Three cards, each 4 px right and 9 px lower than the last; i=0 is lighter(170), i=1
        // lighter(150), and the front card, drawn last so it lies on top, is plain blue.
        for (int i = 0; i < 3; ++i) {
            g.setBrush(i == 2 ? azul : azul.lighter(130 + 20 * (2 - i)));
            g.drawRoundedRect(QRectF(8 + 4 * i, 6 + 9 * i, 28, 18), 3, 3);
        }
    } else if (chave == QLatin1String("BtnImportarRemessa")) {
        g.setPen(linha);
        g.drawRect(QRectF(8, 22, 32, 20));
        g.drawLine(QPointF(24, 4), QPointF(24, 32));
        g.drawLine(QPointF(16, 24), QPointF(24, 32));
        g.drawLine(QPointF(32, 24), QPointF(24, 32));
    } else if (chave == QLatin1String("BtnVerificarPendencia")) {
        // A check mark: a short stroke down to the right, then a long one up.
        g.setPen(QPen(verde, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawPolyline(QPolygonF({QPointF(9, 25), QPointF(20, 36), QPointF(40, 12)}));
    } else if (chave == QLatin1String("BtnGerarRemessa")) {
        g.setPen(linha);
        g.drawRect(QRectF(6, 14, 28, 26));
        g.setPen(QPen(verde, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawLine(QPointF(20, 27), QPointF(43, 27));
        g.drawPolyline(QPolygonF({QPointF(35, 19), QPointF(43, 27), QPointF(35, 35)}));
    } else if (chave == QLatin1String("BtnCopiaSeguranca")) {
        g.setPen(Qt::NoPen);
        g.setBrush(azul);
        g.drawRoundedRect(QRectF(7, 7, 34, 34), 4, 4);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(14, 7, 20, 12));
        g.drawRect(QRectF(13, 27, 22, 14));
    } else if (chave == QLatin1String("BtnSair")) {
        g.setPen(QPen(vermelho, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawRect(QRectF(8, 6, 20, 36));
        g.drawLine(QPointF(22, 24), QPointF(43, 24));
        g.drawPolyline(QPolygonF({QPointF(36, 17), QPointF(43, 24), QPointF(36, 31)}));
    }
    return QIcon(p);
}

QPixmap Marca(int lado)
{
    QPixmap p = tela(lado);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(azul);
    g.drawEllipse(QRectF(0, 0, lado, lado));
    // The cross is inset 22% on each side and spans 56%; at lado 64 its square starts at 14.08 and
    // is 35.84 wide, so each bar is about 11.95 thick.
    cruz(g, QRectF(lado * 0.22, lado * 0.22, lado * 0.56, lado * 0.56), Qt::white);
    return p;
}

QPixmap Portal(int altura)
{
    // Three heights wide: the globe fills the first square inset 4 px, the word the remaining two;
    // with altura 30 the globe is 22 px across and the font 10 px (altura/3, integer division).
    QPixmap p(altura * 3, altura);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::white, 2));
    g.setBrush(Qt::NoBrush);
    const QRectF globo(4, 4, altura - 8, altura - 8);
    g.drawEllipse(globo);
    // Narrowing the globe's ellipse by 30% of its width on each side draws a meridian.
    g.drawEllipse(globo.adjusted(globo.width() * 0.3, 0, -globo.width() * 0.3, 0));
    g.drawLine(QPointF(globo.left(), globo.center().y()), QPointF(globo.right(), globo.center().y()));
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(altura / 3);
    g.setFont(f);
    g.drawText(QRectF(altura + 4, 0, altura * 2, altura), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("PORTAL"));
    return p;
}

QIcon Janela()
{
    return QIcon(Marca(64));
}

} // namespace Figuras
