"""A window over another takes the input at its points, against the fake
server's trade partner and merchant:

1. A trade with Bob; the backpack's flower dragged into the own box, so that
   a right click there would take it back (1F 04 00 00).
2. The merchant's shop (dialog 125) opens over the trade window. On the shop,
   over the flower: a right click, a click, and the backpack's torch dropped
   there. Then row 1 and "Choose" (21 78 00 00 00 00), which the merchant
   answers with the amount question, cancelled. Up to that choice the wire
   carries no trade command (0x1F), no use (0x0F) and no move (0x0E).
3. The talk ends; the trade window, uncovered, takes its right click again
   (1F 04 00 00), and "Cancel" ends the trade.
"""
from winedriver import Failure

import shop
import sidewindows
import trade

TRADE, TRADE_CANCEL = 108, 110
SHOP, CHOOSE, SHOP_LIST = 125, 126, 128
QUESTION, QUESTION_CANCEL = 53, 55
MOVE, USE, TRADE_COMMAND, NPC_CHOICE = 0x0E, 0x0F, 0x1F, 0x21
ROW_HEIGHT = 50


def run(s):
    partner = s.behaviour(trade.Trade)
    merchant = s.behaviour(shop.Shop)

    # 1. The flower in the own box of a trade with Bob.
    partner.start(s.server, b"Bob", with_items=True)
    s.wait_dialog(TRADE, "the trade window")
    x, y = s.dialog(TRADE)["rect"][:2]
    moves, answers = s.count(MOVE), len(partner.pings)
    s.drag(s.cell(0, sidewindows.FLOWER), (x + 300, y + 120))
    s.wait_request(MOVE, "the flower moved onto the own offer", moves)
    s.wait_answer(partner, answers, "the own offer with the flower")
    flower = (x + 45, y + 75)

    # 2. The shop over the trade window takes what falls on it.
    merchant.offers(s.server)
    s.wait_dialog(SHOP, "the shop", lambda d: any(c["id"] == SHOP_LIST and c["rows"] for c in d["controls"]))
    sx, sy, sw, sh = s.dialog(SHOP)["rect"]
    if not (sx < flower[0] < sx + sw and sy < flower[1] < sy + sh):
        raise Failure(f"the shop at {s.dialog(SHOP)['rect']} does not lie over the flower at {flower}")
    commands, uses, moves, choices = s.count(TRADE_COMMAND), s.count(USE), s.count(MOVE), s.count(NPC_CHOICE)
    s.click(*flower, button=3)
    s.click(*flower)
    s.drag(s.cell(0, sidewindows.TORCH), flower)
    lx, ly, _, _ = s.control(SHOP_LIST)["rect"]
    s.click(lx + 60, ly + 1 + ROW_HEIGHT // 2)
    s.wait_control(SHOP_LIST, "row 1 chosen", lambda c: c["selected"] == 0)
    answers = len(merchant.pings)
    s.click_control(CHOOSE)
    # The choice goes out after everything before it: what the covered trade
    # window would have sent would be on the wire by now.
    s.wait_request(NPC_CHOICE, "the choice from the shop", choices)
    sent = {op: s.requests(op)[n:] for op, n in ((TRADE_COMMAND, commands), (USE, uses), (MOVE, moves))}
    if any(sent.values()):
        raise Failure(f"the window under the shop took input: {sent}")
    s.wait_answer(merchant, answers, "the merchant's question")
    s.wait_dialog(QUESTION, "the amount question")
    s.click_control(QUESTION_CANCEL)
    s.wait_closed(QUESTION, "the question cancelled")

    # 3. Uncovered, the trade window takes its right click; Cancel ends it.
    merchant.end(s.server)
    s.wait_closed(SHOP, "the shop closed by the end of the talk")
    s.click(*flower, button=3)
    s.expect_raw(TRADE_COMMAND, "1f040000", "the flower taken back", commands)
    s.click_control(TRADE_CANCEL)
    s.wait_closed(TRADE, "the trade ended")
    if s.server.failures:
        raise Failure(f"the fake server found faults: {s.server.failures}")
