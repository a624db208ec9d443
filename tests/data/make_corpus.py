#!/usr/bin/env python3
"""Writes the settings file corpus beside this script: one good file per model and broken ones.

The bytes are laid out here by hand from the file format (little-endian type number, the
model's payload in its file order, the report text as an archived string in CP949), not by
the program's own writer, so the corpus checks the reader against a second implementation.
Struct codes: "i" a 4-byte int (list indexes too), "d" an 8-byte double, "f" a 4-byte float,
"h" a 2-byte signed int. No value of a good file is its field's initial value, so a reader
that ignored the file would not pass.
Run it again after changing it: python3 tests/data/make_corpus.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def archived(text: bytes) -> bytes:
    n = len(text)
    if n < 0xFF:
        return bytes([n]) + text
    if n < 0xFFFE:
        return b"\xff" + struct.pack("<H", n) + text
    if n < 0xFFFFFFFF:
        return b"\xff\xff\xff" + struct.pack("<I", n) + text
    return b"\xff\xff\xff\xff\xff\xff\xff" + struct.pack("<Q", n) + text


def mzr_a01_payload(ts_contact3: int = 3) -> bytes:
    """MZR-A01, 140 bytes: T/S 1..5 (contact int, reset int, delay double), frequency int,
    phaseCtRatio int, iocrMode int, iocrPickup int, iocrDtTime double, tocrCurve int,
    tocrPickup, tocrTimeDial, tocrDtTime doubles, modbusAddress int, baudRate int."""
    outputs = [(1, 0, 0.5), (2, 1, 0.0), (ts_contact3, 0, 1.25), (0, 0, 0.0), (1, 1, 60.0)]
    payload = b"".join(struct.pack("<iid", c, r, d) for c, r, d in outputs)
    payload += struct.pack("<ii", 0, 400)  # 50 Hz, CT 400 : 5
    payload += struct.pack("<iid", 1, 20, 0.1)  # Inst., 20 A, 0.10 s
    payload += struct.pack("<iddd", 2, 6.5, 0.3, 1.0)  # VI, 6.5 A, dial 0.3, DT 1.00 s
    payload += struct.pack("<ii", 17, 5)  # address 17, 9600 bd
    assert len(payload) == 140
    return payload


def ts_outputs(outputs) -> bytes:
    """The T/S outputs in turn, each contact (int), reset (int), delay (double)."""
    return b"".join(struct.pack("<iid", c, r, d) for c, r, d in outputs)


def mzr_e01_payload() -> bytes:
    """MZR-E01, 144 bytes: T/S 1..5 (tsContact int, tsReset int, tsDelay double), frequency
    int, groundPtRatio double, iovgrMode int, iovgrPickup int, iovgrDtTime double, tovgrCurve
    int, tovgrPickup, tovgrTimeDial, tovgrDtTime doubles, modbusAddress int, baudRate int."""
    payload = ts_outputs([(3, 0, 0.5), (1, 1, 2.0), (2, 0, 1.25), (0, 1, 0.0), (3, 0, 60.0)])
    payload += struct.pack("<id", 0, 3199.9)  # 50 Hz, PT 3199.9 : 1 (not exact in binary)
    payload += struct.pack("<iid", 1, 150, 0.5)  # Inst., 150 V, 0.50 s
    payload += struct.pack("<iddd", 2, 45.0, 2.5, 1.75)  # DT, 45 V, dial 2.5, DT 1.75 s
    payload += struct.pack("<ii", 23, 3)  # address 23, 2400 bd
    assert len(payload) == 16 * 4 + 10 * 8 == 144
    return payload


def mzr_hg01_payload() -> bytes:
    """MZR-HG01, 108 bytes: T/S 1..5 (tsContact int, tsReset int, tsDelay double), frequency
    int, grIoPickup double, grDtTime double, modbusAddress int, baudRate int. grMode is not
    among them; newer files hold it after the report text (see MZR_HG01_MODE_OFF)."""
    payload = ts_outputs([(0, 1, 0.3), (1, 0, 0.0), (0, 0, 12.5), (1, 1, 5.0), (0, 1, 60.0)])
    payload += struct.pack("<i", 0)  # 50 Hz
    payload += struct.pack("<dd", 2.5, 0.75)  # Io 2.5 A, DT 0.75 s
    payload += struct.pack("<ii", 200, 4)  # address 200, 4800 bd
    assert len(payload) == 13 * 4 + 7 * 8 == 108
    return payload


# grMode "OFF" (a new page shows "DT", index 1), the 4-byte int after the report text.
MZR_HG01_MODE_OFF = struct.pack("<i", 0)


def mzr_f02_payload() -> bytes:
    """MZR-F02, 172 bytes: T/S 1..5 (tsContact int, tsReset int, tsDelay double), frequency
    int, groundPtRatio double, groundCtRatio int, tdgrCurve int, tdgrVoPickup double,
    tdgrIoPickup double, tdgrRefPhase short, tdgrTimeDial double, tdgrDtTime double, idgrMode
    int, idgrVoPickup double, idgrDtTime double, idgrIoPickup double, idgrRefPhase short,
    modbusAddress int, baudRate int. The Inst. definite time comes before its Io pickup."""
    payload = ts_outputs([(2, 1, 0.1), (3, 0, 0.0), (0, 0, 7.77), (1, 1, 0.0), (2, 0, 59.99)])
    payload += struct.pack("<idi", 0, 110.5, 200)  # 50 Hz, PT 110.5 : 1, CT 200 : 5
    # NI, Vo 30 V, Io 1.5 A, REF 30 degrees (two bytes), dial 0.7, DT 2.05 s.
    payload += struct.pack("<iddhdd", 2, 30.0, 1.5, 30, 0.7, 2.05)
    # Inst., Vo 80 V, DT 0.25 s, Io 12.5 A, REF -30 degrees: 0xFFE2 must read back negative;
    # the page refuses it only when the form is read back, the file keeps it.
    payload += struct.pack("<idddh", 1, 80.0, 0.25, 12.5, -30)
    payload += struct.pack("<ii", 9, 0)  # address 9, 300 bd
    assert len(payload) == 16 * 4 + 13 * 8 + 2 * 2 == 172
    return payload


def mzr_b01_payload() -> bytes:
    """MZR-B01, 140 bytes, the layout of MZR-A01 on the ground elements: T/S 1..5 (tsContact
    int, tsReset int, tsDelay double), frequency int, groundCtRatio int, iocgrMode int,
    iocgrPickup int, iocgrDtTime double, tocgrCurve int, tocgrPickup, tocgrTimeDial,
    tocgrDtTime doubles, modbusAddress int, baudRate int."""
    payload = ts_outputs([(2, 1, 0.3), (3, 1, 1.5), (0, 1, 2.25), (3, 1, 7.77), (2, 1, 60.0)])
    payload += struct.pack("<ii", 0, 250)  # 50 Hz, CT 250 : 5
    payload += struct.pack("<iid", 1, 37, 0.15)  # Inst., 37 A, 0.15 s
    payload += struct.pack("<iddd", 9, 1.3, 0.5, 2.05)  # KLNI, 1.3 A, dial 0.5, DT 2.05 s
    payload += struct.pack("<ii", 31, 4)  # address 31, 4800 bd
    assert len(payload) == 17 * 4 + 9 * 8 == 140
    return payload


def overcurrent_pairs(iocr, tocr, iocgr, tocgr) -> bytes:
    """The two overcurrent pairs of MZR-AB01 and MZR-AB02 as their files hold them: each
    instantaneous element (mode int, pickup int, DT time double) before its time element
    (curve int, pickup, time dial, DT time doubles), the phase pair first."""
    return (struct.pack("<iid", *iocr) + struct.pack("<iddd", *tocr)
            + struct.pack("<iid", *iocgr) + struct.pack("<iddd", *tocgr))


def mzr_ab01_payload() -> bytes:
    """MZR-AB01, 220 bytes: T/S 1..7 (tsContact int, tsReset int, tsDelay double), frequency
    int, phaseCtRatio int, groundCtRatio int, the Inst. OCR, Time OCR, Inst. OCGR and Time
    OCGR elements (see overcurrent_pairs), modbusAddress int, baudRate int."""
    payload = ts_outputs([(18, 1, 0.1), (13, 1, 0.25), (0, 1, 3.0), (16, 1, 12.5),
                          (3, 1, 0.75), (9, 1, 59.99), (12, 1, 6.0)])
    payload += struct.pack("<iii", 0, 800, 100)  # 50 Hz, phase CT 800 : 5, ground CT 100 : 5
    payload += overcurrent_pairs(
        (1, 64, 0.2),  # Inst. OCR: Inst., 64 A, 0.20 s
        (2, 7.3, 0.7, 1.25),  # Time OCR: VI, 7.3 A, dial 0.7, DT 1.25 s
        (0, 12, 0.5),  # Inst. OCGR: OFF, 12 A, 0.50 s
        (5, 1.1, 2.5, 3.33))  # Time OCGR: DT, 1.1 A, dial 2.5, DT 3.33 s
    payload += struct.pack("<ii", 88, 5)  # address 88, 9600 bd
    assert len(payload) == 7 * 16 + 3 * 4 + 2 * (16 + 28) + 8 == 220
    return payload


def mzr_ab02_payload() -> bytes:
    """MZR-AB02, 188 bytes: MZR-AB01's layout with T/S 1..5 only."""
    payload = ts_outputs([(14, 1, 0.05), (17, 1, 1.0), (2, 1, 2.5), (0, 1, 9.99), (11, 1, 60.0)])
    payload += struct.pack("<iii", 0, 1500, 35)  # 50 Hz, phase CT 1500 : 5, ground CT 35 : 5
    payload += overcurrent_pairs(
        (0, 5, 0.1),  # Inst. OCR: OFF, 5 A (below MZR-AB01's range), 0.10 s
        (8, 12.5, 0.1, 0.3),  # Time OCR: KLVI, 12.5 A, dial 0.1, DT 0.30 s
        (1, 50, 60.0),  # Inst. OCGR: Inst., 50 A, 60.00 s
        (1, 2.5, 4.0, 0.07))  # Time OCGR: NI, 2.5 A, dial 4.0, DT 0.07 s
    payload += struct.pack("<ii", 254, 0)  # address 254, 300 bd
    assert len(payload) == 5 * 16 + 3 * 4 + 2 * (16 + 28) + 8 == 188
    return payload


def mzr_p01_payload() -> bytes:
    """MZR-P01, 212 bytes: T/S 1..7 (tsContact int, tsReset int, tsDelay double), frequency
    int, ptRatio double, phaseCtRatio int, orprCurve int, orprDirection int, orprPickup int,
    orprTimeDial float, orprDtTime float, uprCurve int, uprDirection int, uprPickup int,
    uprTimeDial float, uprDtTime float, opMode int, rstMode int, rstTime double, reprCurve int,
    reprDirection int, reprPickup int, reprTimeDial float, reprDtTime float, modbusAddress
    int, baudRate int."""
    payload = ts_outputs([(7, 1, 0.05), (0, 0, 0.0), (5, 1, 3.3), (2, 0, 0.0), (6, 0, 10.0),
                          (3, 1, 0.07), (4, 0, 60.0)])
    payload += struct.pack("<idi", 0, 66.0, 1500)  # 50 Hz, PT 66.0 : 1, CT 1500 : 5
    # O(R)PR: DT, Reverse, 1200, dial 2.5 (exact in a float), DT 0.07 (0x3D8F5C29, not exact).
    payload += struct.pack("<iiiff", 3, 1, 1200, 2.5, 0.07)
    # UPR: NI, Reverse, 300, dial 0.3, DT 0.05.
    payload += struct.pack("<iiiff", 1, 1, 300, 0.3, 0.05)
    payload += struct.pack("<iid", 1, 0, 0.3)  # INDUCTION, RST ON, 0.3 s
    # RePR: DT, Reverse, 20, dial 7.5, DT 59.99.
    payload += struct.pack("<iiiff", 2, 1, 20, 7.5, 59.99)
    payload += struct.pack("<ii", 254, 5)  # address 254, 9600 bd
    assert len(payload) == 7 * 16 + 16 + 3 * 20 + 16 + 8 == 212
    return payload


def mzr_th_payload() -> bytes:
    """MZR-TH, 144 bytes: T/S 1..5 (tsContact int, tsReset int, tsDelay double), frequency
    int, phaseCtRatio int, iocrMode int, iocrPickup double, iocrDtTime double, tocrCurve int,
    tocrPickup, tocrTimeDial, tocrDtTime doubles, modbusAddress int, baudRate int."""
    payload = ts_outputs([(3, 1, 0.2), (0, 1, 0.0), (1, 0, 4.4), (2, 0, 0.0), (3, 1, 33.3)])
    payload += struct.pack("<ii", 0, 1200)  # 50 Hz, CT 1200 : 5
    payload += struct.pack("<idd", 0, 7.5, 0.25)  # OFF, 7.5 A (a double here), 0.25 s
    payload += struct.pack("<iddd", 9, 4.2, 0.5, 0.35)  # KLNI (last entry), 4.2 A, 0.5, 0.35 s
    payload += struct.pack("<ii", 99, 2)  # address 99, 1200 bd
    assert len(payload) == 16 * 4 + 10 * 8 == 144
    return payload


def mzr_f01_payload() -> bytes:
    """MZR-F01, 140 bytes: T/S 1..5 (tsContact int, tsReset int, tsDelay double), frequency
    int, groundPtRatio double, sgrCurve int, sgrVoPickup double, sgrIoPickup double,
    sgrRefPhase int, sgrDtTime double, modbusAddress int, baudRate int, then sgrTimeDial
    double, last, after the Modbus fields."""
    payload = ts_outputs([(0, 1, 0.5), (0, 1, 2.0), (0, 1, 1.25), (0, 1, 0.07), (0, 1, 60.0)])
    payload += struct.pack("<id", 0, 3199.9)  # 50 Hz, PT 3199.9 : 1
    payload += struct.pack("<iddid", 1, 45.0, 2.3, 30, 1.75)  # NI, Vo 45 V, Io 2.3 mA, 30, 1.75 s
    payload += struct.pack("<ii", 23, 3)  # address 23, 2400 bd
    payload += struct.pack("<d", 2.5)  # the time dial
    assert len(payload) == 15 * 4 + 10 * 8 == 140
    return payload


def mzr_aef01_payload() -> bytes:
    """MZR-AEF01, 268 bytes: T/S 1..7 (tsContact int, tsReset int, tsDelay double), frequency
    int, groundPtRatio double, phaseCtRatio int, iocrMode int, iocrPickup int, iocrDtTime
    double, tocrCurve int, tocrPickup, tocrTimeDial, tocrDtTime doubles, iovgrMode int,
    iovgrPickup double, iovgrDtTime double, tovgrCurve int, tovgrPickup, tovgrTimeDial,
    tovgrDtTime doubles, sgrCurve int, sgrVoPickup double, sgrIoPickup double, sgrRefPhase int,
    sgrDtTime double, modbusAddress int, baudRate int, then sgrTimeDial double, last."""
    payload = ts_outputs([(7, 1, 0.5), (8, 1, 0.1), (9, 1, 1.25), (10, 1, 3.0), (11, 1, 59.99),
                          (0, 1, 0.05), (2, 1, 7.77)])
    payload += struct.pack("<idi", 0, 110.5, 400)  # 50 Hz, PT 110.5 : 1, CT 400 : 5
    payload += struct.pack("<iid", 1, 64, 0.25)  # Inst., 64 A, 0.25 s
    payload += struct.pack("<iddd", 5, 6.5, 0.3, 1.0)  # DT (index 5 here), 6.5 A, 0.3, 1.00 s
    payload += struct.pack("<idd", 0, 155.5, 0.5)  # OFF, 155.5 V (a double here), 0.50 s
    payload += struct.pack("<iddd", 2, 45.0, 2.5, 1.75)  # DT (index 2 here), 45 V, 2.5, 1.75 s
    payload += struct.pack("<iddid", 1, 30.0, 2.3, 30, 0.75)  # NI, 30 V, 2.3 mA, 30, 0.75 s
    payload += struct.pack("<ii", 17, 5)  # address 17, 9600 bd
    payload += struct.pack("<d", 0.7)  # the SGR time dial
    assert len(payload) == 25 * 4 + 21 * 8 == 268
    return payload


def mzr_acd01_payload() -> bytes:
    """MZR-ACD01, 252 bytes: T/S 1..7 (tsContact int, tsReset int, tsDelay double), frequency
    int, ptRatio double, phaseCtRatio int, iocrMode int, iocrPickup int, iocrDtTime double,
    tocrCurve int, tocrPickup, tocrTimeDial, tocrDtTime doubles, ovrCurve int, ovrPickup,
    ovrTimeDial, ovrDtTime doubles, uvrCurve int, uvrPickup, uvrTimeDial, uvrDtTime doubles,
    opMode int, rstMode int, rstTime double, modbusAddress int, baudRate int."""
    payload = ts_outputs([(9, 1, 0.5), (8, 1, 1.0), (7, 1, 1.5), (6, 1, 2.0), (0, 1, 2.5),
                          (1, 1, 3.0), (2, 1, 3.5)])
    payload += struct.pack("<idi", 0, 66.6, 12)  # 50 Hz, PT 66.6 : 1, CT 12 : 5 (off its step)
    payload += struct.pack("<iid", 1, 64, 0.25)  # Inst., 64 A, 0.25 s
    payload += struct.pack("<iddd", 5, 6.5, 0.3, 1.0)  # DT, 6.5 A, 0.3, 1.00 s
    payload += struct.pack("<iddd", 2, 150.0, 2.5, 1.75)  # DT, 150 V, 2.5, 1.75 s
    payload += struct.pack("<iddd", 0, 45.0, 0.5, 2.05)  # OFF, 45 V, 0.5, 2.05 s
    payload += struct.pack("<iid", 1, 0, 120.5)  # INDUCTION, RST ON, 120.5 s
    payload += struct.pack("<ii", 99, 2)  # address 99, 1200 bd
    assert len(payload) == 25 * 4 + 19 * 8 == 252
    return payload


def mzr_cde01_payload() -> bytes:
    """MZR-CDE01, 264 bytes: T/S 1..7 (tsContact int, tsReset int, tsDelay double), frequency
    int, ptConnection int, ptRatio double, groundPtRatio double, ovrCurve int, ovrPickup,
    ovrTimeDial, ovrDtTime doubles, uvrCurve int, uvrPickup, uvrTimeDial, uvrDtTime doubles,
    iovgrMode int, iovgrPickup double, iovgrDtTime double, tovgrCurve int, tovgrPickup,
    tovgrTimeDial, tovgrDtTime doubles, opMode int, rstMode int, rstTime double, modbusAddress
    int, baudRate int."""
    payload = ts_outputs([(13, 1, 0.5), (12, 1, 1.0), (11, 1, 1.5), (10, 1, 2.0), (3, 1, 2.5),
                          (4, 1, 3.0), (5, 1, 3.5)])
    # 50 Hz, Wye, the PT ratios 66.75 and 0.15 as typed (off their step: they are not rounded).
    payload += struct.pack("<iidd", 0, 1, 66.75, 0.15)
    payload += struct.pack("<iddd", 2, 150.0, 2.5, 1.75)  # OVR DT, 150 V, 2.5, 1.75 s
    payload += struct.pack("<iddd", 0, 45.0, 0.5, 2.05)  # UVR OFF, 45 V, 0.5, 2.05 s
    payload += struct.pack("<idd", 1, 155.0, 0.3)  # Inst., 155 V, 0.30 s
    payload += struct.pack("<iddd", 2, 45.0, 0.7, 1.25)  # DT, 45 V, 0.7, 1.25 s
    payload += struct.pack("<iid", 1, 0, 180.0)  # INDUCTION, RST ON, 180 s
    payload += struct.pack("<ii", 200, 4)  # address 200, 4800 bd
    assert len(payload) == 24 * 4 + 21 * 8 == 264
    return payload


def mzr_c01_payload() -> bytes:
    """MZR-C01, 128 bytes: T/S 1..5 (tsContact int, tsReset int, tsDelay double), frequency
    int, ptRatio double, ovrCurve int, ovrPickup, ovrTimeDial, ovrDtTime doubles,
    modbusAddress int, baudRate int."""
    payload = ts_outputs([(0, 1, 0.5), (0, 1, 1.25), (0, 1, 60.0), (0, 1, 0.01), (0, 1, 12.34)])
    payload += struct.pack("<id", 0, 66.6)  # 50 Hz, PT 66.6 : 1
    payload += struct.pack("<iddd", 2, 150.0, 0.5, 1.25)  # DT, 150 V, dial 0.5, DT 1.25 s
    payload += struct.pack("<ii", 31, 4)  # address 31, 4800 bd
    assert len(payload) == 14 * 4 + 9 * 8 == 128
    return payload


def mzr_d01_payload() -> bytes:
    """MZR-D01, 144 bytes: T/S 1..5 (tsContact int, tsReset int, tsDelay double), frequency
    int, ptRatio double, uvrCurve int, uvrPickup, uvrTimeDial, uvrDtTime doubles, opMode int,
    rstMode int, rstTime double, modbusAddress int, baudRate int."""
    payload = ts_outputs([(0, 1, 0.3), (0, 1, 2.0), (0, 1, 0.07), (0, 1, 59.99), (0, 1, 7.5)])
    payload += struct.pack("<id", 0, 110.0)  # 50 Hz, PT 110.0 : 1
    payload += struct.pack("<iddd", 2, 75.0, 2.5, 0.3)  # DT, 75 V, dial 2.5, DT 0.30 s
    payload += struct.pack("<iid", 1, 0, 179.9)  # INDUCTION, RST ON, 179.9 s
    payload += struct.pack("<ii", 2, 5)  # address 2, 9600 bd
    assert len(payload) == 16 * 4 + 10 * 8 == 144
    return payload


def mzr_cd01_payload() -> bytes:
    """MZR-CD01, 208 bytes: T/S 1..7 (tsContact int, tsReset int, tsDelay double), frequency
    int, ptConnection int, ptRatio double, ovrCurve int, ovrPickup, ovrTimeDial, ovrDtTime
    doubles, uvrCurve int, uvrPickup, uvrTimeDial, uvrDtTime doubles, opMode int, rstMode int,
    rstTime double, modbusAddress int, baudRate int."""
    # Contacts UVR_C (the list's last entry), OVR_A, OFF, UVR_A, UVR_B, OVR_B, OVR_C.
    payload = ts_outputs([(9, 1, 0.1), (3, 1, 0.2), (0, 1, 0.3), (7, 1, 4.0), (8, 1, 5.55),
                          (4, 1, 60.0), (5, 1, 0.01)])
    payload += struct.pack("<iid", 0, 1, 0.1)  # 50 Hz, Wye, PT 0.1 : 1
    payload += struct.pack("<iddd", 0, 165.0, 1.5, 59.99)  # OVR OFF, 165 V, 1.5, 59.99 s
    payload += struct.pack("<iddd", 2, 31.0, 0.1, 2.22)  # UVR DT, 31 V, 0.1, 2.22 s
    payload += struct.pack("<iid", 1, 0, 0.1)  # INDUCTION, RST ON, 0.1 s
    payload += struct.pack("<ii", 77, 1)  # address 77, 600 bd
    assert len(payload) == 7 * 16 + 8 + 8 + 2 * 28 + 16 + 8 == 208
    return payload


def mzr_jd01_payload() -> bytes:
    """MZR-JD01, 216 bytes: T/S 1..7 (tsContact int, tsReset int, tsDelay double), frequency
    int, ptConnection int, ptRatio double, ptSecondary double, uvrCurve int, uvrPickup,
    uvrTimeDial, uvrDtTime doubles, opMode int, rstMode int, rstTime double, porMode int,
    porAngle int, porDtTime double, rprMode int, rprDtTime double, modbusAddress int,
    baudRate int."""
    # Contacts POR+RPR (the list's last entry), UVR+RPR, UVR+POR, OFF, UVR, POR, RPR.
    payload = ts_outputs([(7, 1, 1.0), (6, 1, 0.02), (5, 1, 33.33), (0, 1, 0.4), (2, 1, 5.0),
                          (3, 1, 0.06), (4, 1, 60.0)])
    payload += struct.pack("<iidd", 0, 1, 2000.0, 63.5)  # 50 Hz, Wye, PT 2000 : 1, 63.5 V
    payload += struct.pack("<iddd", 0, 175.0, 9.9, 0.05)  # UVR OFF, 175 V, 9.9, 0.05 s
    payload += struct.pack("<iid", 1, 0, 180.0)  # INDUCTION, RST ON, 180 s
    payload += struct.pack("<iid", 0, 88, 0.07)  # POR OFF, 88 degrees (an int), 0.07 s
    payload += struct.pack("<id", 0, 59.5)  # RPR OFF, 59.50 s
    payload += struct.pack("<ii", 250, 3)  # address 250, 2400 bd
    assert len(payload) == 7 * 16 + 24 + 28 + 16 + 16 + 12 + 8 == 216
    return payload


# Longer than 254 bytes, so the report text takes the three-byte length prefix (0xFF, then
# the 16-bit length).
P01_REPORT = "".join(f"T/S {k} 접점 설정 {k * 11:>4} ˚ 확인\r\n" for k in range(1, 12))
REPORTS = {
    "b01": "MZR-B01 접지 과전류 4\r\n",
    "e01": "MZR-E01 모선 2 접지\r\n",
    "hg01": "MZR-HG01 지락 1\r\n",
    "f02": "MZR-F02 방향 지락 30˚\r\n",
    "p01": P01_REPORT,
    "th": "MZR-TH05 변압기 3\r\n",
    "ab01": "MZR-AB01 배전반 7\r\n",
    "ab02": "MZR-AB02 인입 1\r\n",
    "f01": "MZR-F01 선택 지락 45°\r\n",
    "aef01": "MZR-AEF01 복합 1\r\n",
    "acd01": "MZR-ACD01 과전류 2\r\n",
    "cde01": "MZR-CDE01 과전압 3\r\n",
    "c01": "MZR-C01 과전압 1\r\n",
    "d01": "MZR-D01 부족전압 2\r\n",
    "cd01": "MZR-CD01 과부족 전압 Va(b) 110.0 ∠ 0.0 ˚ V\r\n",
    "jd01": "MZR-JD01 역전력 POR 20 °, Vc(a) 99.0 ∠ 240.0 ˚ V\r\n",
}
assert len(P01_REPORT.encode("cp949")) >= 0xFF


def model_file(type_number: int, payload: bytes, report_key: str) -> bytes:
    return struct.pack("<i", type_number) + payload + archived(REPORTS[report_key].encode("cp949"))


A01 = struct.pack("<i", 1)
REPORT = "MZR-A01 feeder 3\r\n각도 30˚\r\n".encode("cp949")
GOOD_A01 = A01 + mzr_a01_payload() + archived(REPORT)
# A report text that is not valid CP949 (0xFF and 0xFE lead no character, 0xC7 is a lead byte
# cut off by the end), around a valid "시" (BD C3): a program that leaves the report alone must
# write these bytes back as they are.
REPORT_NOT_CP949 = b"feeder 3 \xff\xfe\r\n\xbd\xc3 ok\r\n\xc7"

FILES = {
    # Good files.
    "mzr-a01.mzr": GOOD_A01,
    "mzr-b01.mzr": model_file(2, mzr_b01_payload(), "b01"),
    "mzr-e01.mzr": model_file(5, mzr_e01_payload(), "e01"),
    "mzr-hg01.mzr": model_file(7, mzr_hg01_payload(), "hg01") + MZR_HG01_MODE_OFF,
    "mzr-hg01-without-mode.mzr": model_file(7, mzr_hg01_payload(), "hg01"),
    "mzr-ab02.mzr": model_file(8, mzr_ab02_payload(), "ab02"),
    "mzr-f02.mzr": model_file(9, mzr_f02_payload(), "f02"),
    "mzr-ab01.mzr": model_file(10, mzr_ab01_payload(), "ab01"),
    "mzr-p01.mzr": model_file(16, mzr_p01_payload(), "p01"),
    "mzr-th.mzr": model_file(17, mzr_th_payload(), "th"),
    "mzr-f01.mzr": model_file(6, mzr_f01_payload(), "f01"),
    "mzr-acd01.mzr": model_file(13, mzr_acd01_payload(), "acd01"),
    "mzr-aef01.mzr": model_file(14, mzr_aef01_payload(), "aef01"),
    "mzr-cde01.mzr": model_file(15, mzr_cde01_payload(), "cde01"),
    "mzr-c01.mzr": model_file(3, mzr_c01_payload(), "c01"),
    "mzr-d01.mzr": model_file(4, mzr_d01_payload(), "d01"),
    "mzr-cd01.mzr": model_file(11, mzr_cd01_payload(), "cd01"),
    "mzr-jd01.mzr": model_file(12, mzr_jd01_payload(), "jd01"),
    "no-model.mzr": struct.pack("<i", 0),
    "mzr-a01-report-not-cp949.mzr": A01 + mzr_a01_payload() + archived(REPORT_NOT_CP949),
    "mzr-a01-prefix32.mzr": A01 + mzr_a01_payload() + b"\xff\xff\xff" + struct.pack("<I", 3) + b"abc",
    "mzr-a01-prefix64.mzr": A01 + mzr_a01_payload()
    + b"\xff\xff\xff\xff\xff\xff\xff" + struct.pack("<Q", 3) + b"abc",
    # Broken files.
    "empty.mzr": b"",
    "truncated-type.mzr": GOOD_A01[:2],
    "truncated-payload.mzr": GOOD_A01[: 4 + 96],
    "truncated-before-text.mzr": GOOD_A01[: 4 + 140],
    "truncated-text.mzr": GOOD_A01[: 4 + 140 + 1 + 5],
    "type-42.mzr": struct.pack("<i", 42) + mzr_a01_payload() + archived(b""),
    "type-minus-1.mzr": struct.pack("<i", -1),
    "prefix-beyond-file.mzr": A01 + mzr_a01_payload() + b"\xff\xff\xff" + struct.pack("<I", 1 << 30),
    "wide-string.mzr": A01 + mzr_a01_payload() + b"\xff\xfe\xff\x03" + "abc".encode("utf-16-le"),
    "list-index-out-of-range.mzr": A01 + mzr_a01_payload(ts_contact3=9) + archived(b""),
    "trailing-bytes.mzr": GOOD_A01 + b"\x00\x00\x00",
}

if __name__ == "__main__":
    for name, data in FILES.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    print(f"wrote {len(FILES)} files to {HERE}")
