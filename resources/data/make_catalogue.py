#!/usr/bin/env python3
"""Writes vmdata.dat, the catalogue of case models, from the tables below.

Run it from anywhere: python3 resources/data/make_catalogue.py
The output is deterministic, so a diff of vmdata.dat shows exactly what a
change to this script did. README.md beside it explains the arithmetic.
"""

import math
import os
from xml.sax.saxutils import escape, quoteattr

# The outline box in world units, placed by transformation 0 (scale 1, centre 0, 0).
BOX_W = 795.0
BOX_H = 463.0
# Printing stretches the skin raster to the printable width W and to the height
# W * 0.566176, so a paper's length / width must be that ratio to keep the skin
# undistorted.
PRINT_RATIO = 0.566176

# The languages every name is given in: the 17 string-table languages and the
# three more of the language selection table.
LCIDS = [0x0405, 0x0406, 0x0407, 0x0408, 0x0409, 0x040A, 0x040B, 0x040C, 0x040E, 0x0410,
         0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0419, 0x041D, 0x0804, 0x0404, 0x0816]
LANG = {'cs': 0x0405, 'da': 0x0406, 'de': 0x0407, 'el': 0x0408, 'en': 0x0409, 'es': 0x040A,
        'fi': 0x040B, 'fr': 0x040C, 'hu': 0x040E, 'it': 0x0410, 'ja': 0x0411, 'ko': 0x0412,
        'nl': 0x0413, 'nb': 0x0414, 'pl': 0x0415, 'ru': 0x0419, 'sv': 0x041D, 'zh': 0x0804,
        'tw': 0x0404, 'pt': 0x0816}

# ---------------------------------------------------------------- papers --
# printwidth: the printable width in mm the paper assumes (page width less the
# usual printer margins); page: the sheet's width and height in mm as it goes
# through the printer, in the orientation named.
PAPERS = {
    'letter': dict(printwidth=203.2, page=(215.9, 279.4), names=dict(  # 8.5 in less 2 x 0.25 in
        en='US Letter (8.5 × 11 in)', de='US Letter (8,5 × 11 Zoll)', fr='Lettre US (8,5 × 11 po)',
        es='Carta EE. UU. (8,5 × 11 in)', it='Lettera USA (8,5 × 11 pollici)',
        nl='US Letter (8,5 × 11 inch)', pt='Carta EUA (8,5 × 11 pol.)', cs='US Letter (8,5 × 11 palců)',
        da='US Letter (8,5 × 11 tommer)', el='US Letter (8,5 × 11 ίντσες)',
        fi='US Letter (8,5 × 11 tuumaa)', hu='US Letter (8,5 × 11 hüvelyk)',
        nb='US Letter (8,5 × 11 tommer)', pl='US Letter (8,5 × 11 cala)',
        ru='US Letter (8,5 × 11 дюймов)', sv='US Letter (8,5 × 11 tum)', ja='USレター (8.5 × 11 インチ)',
        ko='US 레터 (8.5 × 11인치)', zh='美国信纸 (8.5 × 11 英寸)', tw='美國信紙 (8.5 × 11 英吋)')),
    'a4': dict(printwidth=201.6, page=(210.0, 297.0), names=dict(  # 210 mm less 2 x 4.2 mm
        en='A4 (210 × 297 mm)', de='A4 (210 × 297 mm)', fr='A4 (210 × 297 mm)', es='A4 (210 × 297 mm)',
        it='A4 (210 × 297 mm)', nl='A4 (210 × 297 mm)', pt='A4 (210 × 297 mm)', cs='A4 (210 × 297 mm)',
        da='A4 (210 × 297 mm)', el='A4 (210 × 297 χιλ.)', fi='A4 (210 × 297 mm)', hu='A4 (210 × 297 mm)',
        nb='A4 (210 × 297 mm)', pl='A4 (210 × 297 mm)', ru='A4 (210 × 297 мм)', sv='A4 (210 × 297 mm)',
        ja='A4 (210 × 297 mm)', ko='A4 (210 × 297mm)', zh='A4 (210 × 297 毫米)', tw='A4 (210 × 297 公釐)')),
    'vinyl': dict(printwidth=200.0, page=(210.0, 297.0), names=dict(  # 210 mm less 2 x 5 mm
        en='Vinyl sticker sheet, A4', de='Vinyl-Klebefolie, A4', fr='Feuille vinyle adhésive, A4',
        es='Hoja de vinilo adhesivo, A4', it='Foglio di vinile adesivo, A4', nl='Vinyl stickervel, A4',
        pt='Folha de vinil autocolante, A4', cs='Samolepicí vinylová fólie, A4',
        da='Selvklæbende vinylark, A4', el='Αυτοκόλλητο φύλλο βινυλίου, A4',
        fi='Tarravinyyliarkki, A4', hu='Öntapadós vinilfólia, A4', nb='Selvklebende vinylark, A4',
        pl='Arkusz samoprzylepnej folii winylowej, A4', ru='Самоклеящаяся виниловая плёнка, A4',
        sv='Självhäftande vinylark, A4', ja='ビニールステッカー用紙 A4', ko='비닐 스티커 용지 A4',
        zh='乙烯基贴纸 A4', tw='乙烯基貼紙 A4')),
    'photo13': dict(printwidth=172.0, page=(178.0, 127.0), names=dict(  # 178 mm, landscape, less 2 x 3 mm
        en='Photo paper 13 × 18 cm, landscape', de='Fotopapier 13 × 18 cm, quer',
        fr='Papier photo 13 × 18 cm, paysage', es='Papel fotográfico 13 × 18 cm, horizontal',
        it='Carta fotografica 13 × 18 cm, orizzontale', nl='Fotopapier 13 × 18 cm, liggend',
        pt='Papel fotográfico 13 × 18 cm, horizontal', cs='Fotopapír 13 × 18 cm, na šířku',
        da='Fotopapir 13 × 18 cm, liggende', el='Φωτογραφικό χαρτί 13 × 18 εκ., οριζόντιο',
        fi='Valokuvapaperi 13 × 18 cm, vaaka', hu='Fotópapír 13 × 18 cm, fekvő',
        nb='Fotopapir 13 × 18 cm, liggende', pl='Papier fotograficzny 13 × 18 cm, poziomo',
        ru='Фотобумага 13 × 18 см, альбомная', sv='Fotopapper 13 × 18 cm, liggande',
        ja='写真用紙 13 × 18 cm 横', ko='사진 용지 13 × 18cm 가로', zh='相纸 13 × 18 厘米 横向',
        tw='相紙 13 × 18 公分 橫向')),
    'photo10': dict(printwidth=146.0, page=(152.0, 102.0), names=dict(  # 152 mm, landscape, less 2 x 3 mm
        en='Photo paper 10 × 15 cm, landscape', de='Fotopapier 10 × 15 cm, quer',
        fr='Papier photo 10 × 15 cm, paysage', es='Papel fotográfico 10 × 15 cm, horizontal',
        it='Carta fotografica 10 × 15 cm, orizzontale', nl='Fotopapier 10 × 15 cm, liggend',
        pt='Papel fotográfico 10 × 15 cm, horizontal', cs='Fotopapír 10 × 15 cm, na šířku',
        da='Fotopapir 10 × 15 cm, liggende', el='Φωτογραφικό χαρτί 10 × 15 εκ., οριζόντιο',
        fi='Valokuvapaperi 10 × 15 cm, vaaka', hu='Fotópapír 10 × 15 cm, fekvő',
        nb='Fotopapir 10 × 15 cm, liggende', pl='Papier fotograficzny 10 × 15 cm, poziomo',
        ru='Фотобумага 10 × 15 см, альбомная', sv='Fotopapper 10 × 15 cm, liggande',
        ja='写真用紙 10 × 15 cm 横', ko='사진 용지 10 × 15cm 가로', zh='相纸 10 × 15 厘米 横向',
        tw='相紙 10 × 15 公分 橫向')),
}

# ----------------------------------------------------------- outlines --
# An outline is a list of corners (x, y, r) in mm, x to the right and y down
# from the case's top-left, in order around the case. Each corner is rounded
# with radius r (0 keeps it sharp), concave corners included.


def fillet(points):
    n = len(points)
    corners = []
    for i, (px, py, r) in enumerate(points):
        ax, ay, _ = points[i - 1]
        cx, cy, _ = points[(i + 1) % n]
        d1 = (ax - px, ay - py)
        d2 = (cx - px, cy - py)
        l1 = math.hypot(*d1)
        l2 = math.hypot(*d2)
        u1 = (d1[0] / l1, d1[1] / l1)
        u2 = (d2[0] / l2, d2[1] / l2)
        half = math.acos(max(-1.0, min(1.0, u1[0] * u2[0] + u1[1] * u2[1]))) / 2
        t = r / math.tan(half) if r > 0 else 0.0
        corners.append((px, py, r, u1, u2, half, t))
    # Each edge must leave room for the roundings at both of its ends.
    for i in range(n):
        px, py, _, _, _, _, t = corners[i]
        qx, qy, _, _, _, _, tq = corners[(i + 1) % n]
        assert t + tq <= math.hypot(qx - px, qy - py) + 1e-9, ('rounding too large', px, py)
    out = []
    for px, py, r, u1, u2, half, t in corners:
        if r <= 0:
            out.append((px, py))
            continue
        bis = (u1[0] + u2[0], u1[1] + u2[1])
        bl = math.hypot(*bis)
        dist = r / math.sin(half)
        ox = px + bis[0] / bl * dist
        oy = py + bis[1] / bl * dist
        a1 = math.atan2(py + u1[1] * t - oy, px + u1[0] * t - ox)
        a2 = math.atan2(py + u2[1] * t - oy, px + u2[0] * t - ox)
        span = a2 - a1
        while span > math.pi:
            span -= 2 * math.pi
        while span < -math.pi:
            span += 2 * math.pi
        step = math.radians(9 if r >= 20 else 15 if r >= 8 else 22.5 if r >= 3 else 45)
        segs = max(1, math.ceil(abs(span) / step - 1e-9))
        for k in range(segs + 1):
            a = a1 + span * k / segs
            out.append((ox + r * math.cos(a), oy + r * math.sin(a)))
    # Roundings that meet exactly leave the same point twice.
    cleaned = []
    for p in out:
        if not cleaned or math.hypot(p[0] - cleaned[-1][0], p[1] - cleaned[-1][1]) > 1e-6:
            cleaned.append(p)
    if math.hypot(cleaned[0][0] - cleaned[-1][0], cleaned[0][1] - cleaned[-1][1]) <= 1e-6:
        cleaned.pop()
    return cleaned


def u_notch(edge, at, width, depth, r_in, r_out):
    """Corners of a notch with a round bottom cut into an edge of a rectangle.

    edge: 'top' (walked left to right), 'right' (top to bottom), 'bottom'
    (right to left) or 'left' (bottom to top); `at` is the notch's centre along
    the edge's axis, the edge's position is given by the caller through `base`.
    Returns a function of the edge position that gives the corners in walking order.
    """
    def corners(base):
        h = width / 2
        if edge == 'top':
            return [(at - h, base, r_out), (at - h, base + depth, r_in), (at + h, base + depth, r_in),
                    (at + h, base, r_out)]
        if edge == 'bottom':
            return [(at + h, base, r_out), (at + h, base - depth, r_in), (at - h, base - depth, r_in),
                    (at - h, base, r_out)]
        if edge == 'right':
            return [(base, at - h, r_out), (base - depth, at - h, r_in), (base - depth, at + h, r_in),
                    (base, at + h, r_out)]
        return [(base, at + h, r_out), (base + depth, at + h, r_in), (base + depth, at - h, r_in),
                (base, at - h, r_out)]
    return corners


def v_mark(edge, at, base, half=1.8, depth=2.5):
    """A small V cut into an edge: marks where the case folds."""
    if edge == 'top':
        return [(at - half, base, 0), (at, base + depth, 0), (at + half, base, 0)]
    return [(at + half, base, 0), (at, base - depth, 0), (at - half, base, 0)]


def phone_back():
    # 146.0 x 70.6 mm phone; its camera island in the top-left corner stands
    # 25 x 24 mm with 1 mm clearance around it.
    w, h = 146.0, 70.6
    return [(26.0, 0, 2.5), (w, 0, 9), (w, h, 9), (0, h, 9), (0, 25.0, 2.5), (26.0, 25.0, 7)]


def music_folio():
    # Back 56 + spine 12 + front cover 56 mm, 100 mm high, and a clasp tab of
    # 16 x 30 mm on the cover's free edge. V marks on both edges show the folds.
    h = 100.0
    pts = [(0, 0, 6)]
    pts += v_mark('top', 56.0, 0) + v_mark('top', 68.0, 0)
    pts += [(124.0, 0, 6), (124.0, 35.0, 3), (140.0, 35.0, 10), (140.0, 65.0, 10), (124.0, 65.0, 3),
            (124.0, h, 6)]
    pts += v_mark('bottom', 68.0, h) + v_mark('bottom', 56.0, h)
    pts += [(0, h, 6)]
    return pts


def console_back():
    # 180 x 80 mm, ends nearly round; notches for the shoulder buttons and the
    # cartridge slot.
    w, h = 180.0, 80.0
    pts = [(0, 0, 34)]
    pts += u_notch('top', 56.0, 28.0, 4.0, 1.5, 1.5)(0)
    pts += u_notch('top', w - 56.0, 28.0, 4.0, 1.5, 1.5)(0)
    pts += [(w, 0, 34), (w, h, 34)]
    pts += u_notch('bottom', w / 2, 36.0, 6.0, 2.0, 1.5)(h)
    pts += [(0, h, 34)]
    return pts


def remote_wrap():
    # A 150 x 40 mm remote, 11 mm deep: the panel covers its face and four
    # tapered flaps fold over the sides. The flaps stand 2 mm in from the panel's
    # corners, so the corners fold cleanly; the right flap leaves the IR window free.
    f, inset = 11.0, 2.0
    x0, x1, y0, y1 = f, f + 150.0, f, f + 40.0
    taper_long, taper_end = 9.0, 5.0
    pts = [(x0, y0, 0), (x0 + inset, y0, 0), (x0 + inset + taper_long, 0, 2.5),
           (x1 - inset - taper_long, 0, 2.5), (x1 - inset, y0, 0), (x1, y0, 0), (x1, y0 + inset, 0),
           (x1 + f, y0 + inset + taper_end, 2.5)]
    pts += u_notch('right', (y0 + y1) / 2, 12.0, 7.0, 5.9, 1.0)(x1 + f)
    pts += [(x1 + f, y1 - inset - taper_end, 2.5), (x1, y1 - inset, 0), (x1, y1, 0), (x1 - inset, y1, 0),
            (x1 - inset - taper_long, y1 + f, 2.5), (x0 + inset + taper_long, y1 + f, 2.5), (x0 + inset, y1, 0),
            (x0, y1, 0), (x0, y1 - inset, 0), (0, y1 - inset - taper_end, 2.5), (0, y0 + inset + taper_end, 2.5),
            (x0, y0 + inset, 0)]
    return pts


def ereader_back():
    # 150 x 102 mm reader; page-turn buttons on the left edge, power button at
    # the bottom, the grip side with larger corners.
    w, h = 150.0, 102.0
    pts = [(0, 0, 12), (w, 0, 7), (w, h, 7)]
    pts += u_notch('bottom', w - 30.0, 14.0, 3.0, 1.5, 1.0)(h)
    pts += [(0, h, 12)]
    pts += u_notch('left', 68.0, 16.0, 3.0, 1.5, 1.0)(0)
    pts += u_notch('left', 36.0, 16.0, 3.0, 1.5, 1.0)(0)
    return pts


def gps_back():
    # 112 x 58 mm body with an 18 mm antenna stub on the left and a lanyard
    # notch on the right.
    body_l, w, h = 18.0, 130.0, 58.0
    pts = [(body_l, 0, 8), (w, 0, 8)]
    pts += u_notch('right', h / 2, 8.0, 5.0, 3.9, 1.0)(w)
    pts += [(w, h, 8), (body_l, h, 8), (body_l, 44.0, 3), (0, 44.0, 10), (0, 14.0, 10), (body_l, 14.0, 3)]
    return pts


def flip_lid():
    # Closed flip phone lid, 96 x 52 mm: the hinge barrel stands out on the left,
    # the camera sits in a notch beside it.
    w, h = 96.0, 52.0
    pts = [(6.0, 0, 4)]
    pts += u_notch('top', 21.0, 11.0, 10.0, 5.4, 1.0)(0)
    pts += [(w, 0, 9), (w, h, 9), (6.0, h, 4), (6.0, 46.0, 1.5), (0, 46.0, 3), (0, 6.0, 3), (6.0, 6.0, 1.5)]
    return pts


def descriptor(**names):
    return names


MODELS = [
    dict(model='Talvo S6', size=(146.0, 70.6), shape=phone_back, fill=0.92, text=(112.0, 58.0),
         papers=['letter', 'a4', 'vinyl', 'photo13'],
         kind=descriptor(
             cs='telefon, zadní strana', da='telefon, bagside', de='Telefon, Rückseite',
             el='τηλέφωνο, πίσω όψη', en='phone, back', es='teléfono, parte trasera',
             fi='puhelin, takapuoli', fr='téléphone, dos', hu='telefon, hátlap', it='telefono, retro',
             ja='スマートフォン 背面', ko='휴대폰 뒷면', nl='telefoon, achterkant', nb='telefon, bakside',
             pl='telefon, tył', ru='телефон, задняя панель', sv='telefon, baksida', zh='手机背面',
             tw='手機背面', pt='telemóvel, parte traseira')),
    dict(model='Lumo Pod 3', size=(140.0, 100.0), shape=music_folio, fill=0.92, text=(96.0, 86.0),
         papers=['letter', 'a4', 'vinyl'],
         kind=descriptor(
             cs='pouzdro přehrávače (rozložené)', da='etui til musikafspiller (foldet ud)',
             de='Musikplayer-Klapphülle (aufgeklappt)',
             el='θήκη-πορτοφόλι για συσκευή μουσικής (ανοιχτή)', en='music player folio (opened flat)',
             es='funda tipo libro para reproductor (abierta)', fi='musiikkisoittimen kotelo (avattuna)',
             fr='étui folio pour baladeur (déplié)', hu='zenelejátszó-tok (kiterítve)',
             it='custodia a libro per lettore musicale (aperta)', ja='音楽プレーヤー用手帳型ケース（展開）',
             ko='음악 플레이어 폴리오 케이스(펼침)', nl='folio-hoes voor muziekspeler (opengevouwen)',
             nb='foliodeksel for musikkspiller (brettet ut)', pl='etui z klapką na odtwarzacz (rozłożone)',
             ru='чехол-книжка для плеера (в развёрнутом виде)', sv='foliofodral för musikspelare (utvikt)',
             zh='音乐播放器翻盖保护套（展开）', tw='音樂播放器翻蓋保護套（展開）',
             pt='capa tipo livro para leitor de música (aberta)')),
    dict(model='Pixvane Duo', size=(180.0, 80.0), shape=console_back, fill=0.93, text=(140.0, 62.0),
         papers=['letter', 'a4', 'vinyl'],
         kind=descriptor(
             cs='herní konzole, zadní strana', da='håndholdt spillekonsol, bagside',
             de='Handheld-Spielkonsole, Rückseite', el='φορητή κονσόλα παιχνιδιών, πίσω όψη',
             en='handheld game console, back', es='consola portátil, parte trasera',
             fi='käsikonsoli, takapuoli', fr='console portable, dos', hu='kézi játékkonzol, hátlap',
             it='console portatile, retro', ja='携帯ゲーム機 背面', ko='휴대용 게임기 뒷면',
             nl='handheld spelcomputer, achterkant', nb='håndholdt spillkonsoll, bakside',
             pl='konsola przenośna, tył', ru='портативная игровая консоль, задняя панель',
             sv='handhållen spelkonsol, baksida', zh='掌上游戏机背面', tw='掌上型遊戲機背面',
             pt='consola portátil, parte traseira')),
    dict(model='Brio R8', size=(172.0, 62.0), shape=remote_wrap, fill=0.92, text=(130.0, 44.0),
         papers=['letter', 'a4', 'vinyl'],
         kind=descriptor(
             cs='dálkový ovladač, celopotah (s ohýbacími chlopněmi)',
             da='fjernbetjening, helomslag (med fold-om-flapper)',
             de='Fernbedienung, Rundumfolie (mit Umschlaglaschen)',
             el='τηλεχειριστήριο, περιτύλιγμα (με αναδιπλούμενα πτερύγια)',
             en='remote control wrap (with fold-over tabs)',
             es='mando a distancia, envoltura (con solapas plegables)',
             fi='kaukosäädin, kääre (taitettavin liepein)', fr='télécommande, habillage (avec rabats)',
             hu='távirányító, körbefutó matrica (hajtható fülekkel)',
             it='telecomando, rivestimento (con alette ripiegabili)', ja='リモコン 全面ラップ（折り返しタブ付き）',
             ko='리모컨 랩(접는 탭 포함)', nl='afstandsbediening, wikkel (met omvouwflappen)',
             nb='fjernkontroll, omslag (med brettekanter)', pl='pilot, okleina (z zaginanymi skrzydełkami)',
             ru='пульт ДУ, обёртка (с загибаемыми клапанами)', sv='fjärrkontroll, omslag (med vikflikar)',
             zh='遥控器包覆贴（带折边）', tw='遙控器包覆貼（附折邊）',
             pt='comando à distância, revestimento (com abas dobráveis)')),
    dict(model='Quill Reader 6', size=(150.0, 102.0), shape=ereader_back, fill=0.94, text=(112.0, 86.0),
         papers=['letter', 'a4', 'vinyl'],
         kind=descriptor(
             cs='čtečka e-knih, zadní strana', da='e-bogslæser, bagside', de='E-Book-Reader, Rückseite',
             el='συσκευή ανάγνωσης e-book, πίσω όψη', en='e-reader, back',
             es='lector de libros electrónicos, parte trasera', fi='e-kirjojen lukulaite, takapuoli',
             fr='liseuse, dos', hu='e-könyv-olvasó, hátlap', it='lettore di e-book, retro',
             ja='電子書籍リーダー 背面', ko='전자책 리더 뒷면', nl='e-reader, achterkant', nb='lesebrett, bakside',
             pl='czytnik e-booków, tył', ru='электронная книга, задняя панель', sv='läsplatta, baksida',
             zh='电子书阅读器背面', tw='電子書閱讀器背面', pt='leitor de livros eletrónicos, parte traseira')),
    dict(model='Trekko G5', size=(130.0, 58.0), shape=gps_back, fill=0.92, text=(96.0, 44.0),
         papers=['letter', 'a4', 'photo13'],
         kind=descriptor(
             cs='ruční GPS, zadní strana', da='håndholdt GPS, bagside', de='Hand-GPS-Gerät, Rückseite',
             el='φορητό GPS, πίσω όψη', en='handheld GPS, back', es='GPS de mano, parte trasera',
             fi='käsi-GPS, takapuoli', fr='GPS de randonnée, dos', hu='kézi GPS, hátlap',
             it='GPS portatile, retro', ja='ハンディGPS 背面', ko='휴대용 GPS 뒷면',
             nl='handheld gps, achterkant', nb='håndholdt GPS, bakside', pl='GPS ręczny, tył',
             ru='портативный GPS-навигатор, задняя панель', sv='handhållen GPS, baksida', zh='手持GPS背面',
             tw='手持GPS背面', pt='GPS portátil, parte traseira')),
    dict(model='Orrin Flip 2', size=(96.0, 52.0), shape=flip_lid, fill=0.92, text=(70.0, 40.0),
         papers=['letter', 'a4', 'photo13', 'photo10'],
         kind=descriptor(
             cs='véčkový telefon, vnější víko', da='klaptelefon, yderlåg', de='Klapphandy, Deckel außen',
             el='τηλέφωνο με καπάκι, εξωτερικό καπάκι', en='flip phone, outer lid',
             es='teléfono de tapa, tapa exterior', fi='simpukkapuhelin, kansi',
             fr='téléphone à clapet, clapet extérieur', hu='kagylótelefon, külső fedél',
             it='telefono a conchiglia, sportello esterno', ja='折りたたみ携帯 外側', ko='폴더폰 외부 덮개',
             nl='klaptelefoon, buitenklep', nb='klapptelefon, ytre lokk',
             pl='telefon z klapką, klapka zewnętrzna', ru='телефон-раскладушка, внешняя крышка',
             sv='mobiltelefon med lock, ytterlock', zh='翻盖手机外盖', tw='折疊手機外蓋',
             pt='telemóvel de abrir, tampa exterior')),
]

# Name patterns: how a model name and its kind are joined in each language.
JOIN = {'ja': '{model} {kind}', 'ko': '{model} {kind}', 'zh': '{model} {kind}', 'tw': '{model} {kind}'}


def num(v, places=4):
    s = f'{v:.{places}f}'.rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def box_for(model):
    """The outline box's size in mm: the case fills `fill` of the box in the
    dimension that limits it, centred."""
    w, h = model['size']
    box_w = max(w / model['fill'], h / model['fill'] * BOX_W / BOX_H)
    return box_w, box_w * BOX_H / BOX_W


def paper_pixels(printwidth, mm_per_unit):
    """Width and length in pixels of the skin raster for a paper: as many world
    units as the printable width holds at the model's scale, and the length at
    the printing ratio. A width whose rounded length misses the ratio by more
    than 0.05 % moves by a pixel or two."""
    ideal = printwidth / mm_per_unit
    best = None
    for dw in (0, -1, 1, -2, 2):
        width = round(ideal) + dw
        length = round(width * PRINT_RATIO)
        err = abs(length / width / PRINT_RATIO - 1)
        if err <= 0.0005:
            best = (width, length)
            break
    assert best, printwidth
    assert best[0] >= BOX_W and best[1] >= BOX_H, (printwidth, best)
    return best


def names_xml(names, indent):
    lines = []
    for key, lcid in sorted(LANG.items(), key=lambda kv: LCIDS.index(kv[1])):
        lines.append(f'{indent}<name langcode="{lcid}">{escape(names[key])}</name>')
    return lines


def build():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- Brevant Duzev catalogue of case models. Written by make_catalogue.py; edit the script,',
           '     not this file. README.md beside it explains sizes, papers and placements. -->',
           '<brevantskins>']
    for model in MODELS:
        w, h = model['size']
        box_w, box_h = box_for(model)
        k = box_w / BOX_W  # mm per world unit
        off_x, off_y = (box_w - w) / 2, (box_h - h) / 2
        pts = fillet(model['shape']())
        assert 20 <= len(pts) <= 200, (model['model'], len(pts))
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        assert abs(min(xs)) < 1e-6 and abs(max(xs) - w) < 1e-6, model['model']
        assert abs(min(ys)) < 1e-6 and abs(max(ys) - h) < 1e-6, model['model']

        def world(x_mm, y_mm):
            return ((x_mm + off_x) / k - BOX_W / 2, BOX_H / 2 - (y_mm + off_y) / k)

        names = {key: JOIN.get(key, '{model} – {kind}').format(model=model['model'], kind=kind)
                 for key, kind in model['kind'].items()}
        out.append(f'  <!-- {model["model"]}: {num(w, 1)} x {num(h, 1)} mm; outline box '
                   f'{num(box_w, 2)} x {num(box_h, 2)} mm, {num(k, 6)} mm per world unit -->')
        out.append(f'  <product widthmm="{num(w, 2)}" heightmm="{num(h, 2)}">')
        out += names_xml(names, '    ')
        out.append('    <paperlist>')
        for key in model['papers']:
            paper = PAPERS[key]
            pw, pl = paper_pixels(paper['printwidth'], k)
            out.append(f'      <paper width="{pw}" length="{pl}" printwidthmm="{num(paper["printwidth"], 1)}"'
                       f' pagewidthmm="{num(paper["page"][0], 1)}" pageheightmm="{num(paper["page"][1], 1)}">')
            out += names_xml(paper['names'], '        ')
            out.append('      </paper>')
        out.append('    </paperlist>')
        cx, cy = world(w / 2, h / 2)
        tx, ty = world(*model['text'])
        out.append('    <workspace>')
        for kind, (x, y) in (('outline', (0.0, 0.0)), ('picture', (cx, cy)), ('text', (tx, ty))):
            out.append(f'      <transformation type="{kind}">')
            out.append('        <scale xval="1" yval="1"/>')
            out.append('        <rotate value="0"/>')
            out.append(f'        <translate xval="{num(x, 1)}" yval="{num(y, 1)}"/>')
            out.append('      </transformation>')
        out.append('    </workspace>')
        out.append('    <polygonlist>')
        out.append('      <polygon mask="true">')
        for x, y in pts:
            out.append(f'        <coord x="{num((x + off_x) / box_w)}" y="{num((y + off_y) / box_h)}"/>')
        out.append('      </polygon>')
        out.append('    </polygonlist>')
        out.append('  </product>')
    out.append('</brevantskins>')
    return '\n'.join(out) + '\n'


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, 'vmdata.dat'), 'w', encoding='utf-8', newline='\n') as f:
        f.write(build())
