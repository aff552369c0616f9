#!/usr/bin/env python3
"""Balance figures of the shipped tables.

  scripts/balance.py tables             the level curve and the withdrawal schedule
  scripts/balance.py levels             writes the level table of both sets from the curve below
  scripts/balance.py play [--game BIN] [--minutes 20,60,300] [--seeds 1,2,3,4,5]
                                        [--assets DIR]
                                        seeded autoplay runs, one line per run
  scripts/balance.py audit              writes the review set's money amounts and prices from
                                        the normal set's: a diamond for ten money units
  scripts/balance.py days [--game BIN] [--days 1] [--seeds 1,2] [--pace 1,2]
                          [--video-seconds 30] [--assets DIR]
                                        three 20-minute sessions a day, 4 hours apart,
                                        one line per player and day: the energy spent
                                        (heroes bought), the energy rewarded videos
                                        brought and its share of the spent, gold gained
                                        and spent, and the record at the day's end

The table figures come from the battle's own formulas: a level L plays table
level t = L below 50 and ((L - 11) mod 40) + 11 from 50 on, its rows' enemy
level becomes L/5 + 1 from 51 on, and an enemy's health is
baseHealth x hero Attack of its level x healthRadio.
"""
import json, os, re, subprocess, sys, tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def load(folder, name):
    with open(os.path.join(ROOT, "assets", folder, name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def table_level(level):
    return level if level < 50 else (level - 11) % 40 + 11


def level_health(folder, last=400):
    rows, enemies = load(folder, "Level"), {e["type"]: e for e in load(folder, "Enemy")}
    attack = {h["Level"]: h["Attack"] for h in load(folder, "Hero")}
    top = max(attack)
    out, missing = [], []
    for level in range(1, last + 1):
        t = table_level(level)
        groups = [r for r in rows if r["id"] == t]
        if not groups:
            missing.append(level)
        total = 0.0
        for g in groups:
            enemy_level = level // 5 + 1 if level >= 51 else g["level"]
            if enemy_level not in attack and enemy_level < top:
                missing.append(level)  # past the top row the battle plays the top row
            e = enemies[g["type"]]
            total += g["num"] * int(e["baseHealth"] * attack[min(enemy_level, top)] * e["healthRadio"])
        out.append(total)
    return out, sorted(set(missing))


# The level table's curve. Weight of a level = its total enemy health over the
# hero Attack of its enemy level (the sum of num x baseHealth x healthRadio).
# The enemy level is L/5 + 1, so it steps up by one hero row (1.3 times the
# Attack) at every fifth level, the boss level. Table levels 11-50 are played
# again and again from level 51 on; their weights follow that step: a boss
# level (a multiple of 5) weighs BLOCK_START and each of the four after it
# STEP_RISE times the one before, so with the enemy level's step the health of
# any level is about STEP_RISE (1.3 to the fifth root) times the level before,
# boss levels included: no level is a wall and every pass over the loop is
# 1.3^8 harder than the one before while the enemy level can still rise.
FIRST_WEIGHT = 12.0     # weight of level 1: four of the weakest enemies
EARLY_END = 70.0        # levels 1-10 rise geometrically from FIRST_WEIGHT towards this
BOSS_SHARE = 0.7        # a boss level of 5 or 10 keeps this share of its normal enemies
BOSS_CAP = 1.5          # a boss level of 5 or 10 at most this times the next level's weight
BLOCK_START = 77.0      # weight of a boss level from 15 on
STEP_RISE = 1.3 ** 0.2  # weight of each of the four levels after a boss over the one before
# (main type, second type) of the normal enemies by table level
MIX = [(2, 1, 1), (10, 1, 2), (20, 2, 3), (30, 3, 4), (50, 3, 5)]
FILLER = 1              # the weakest kind tops a level up to its weight


def early_weight(i):
    return FIRST_WEIGHT * (EARLY_END / FIRST_WEIGHT) ** ((i - 1) / 10)


def base_weight(i):
    if i <= 10:
        return early_weight(i)
    return BLOCK_START * STEP_RISE ** (i % 5)


def normals(i, target, weights):
    main, second = next((m, s) for last, m, s in MIX if i <= last)
    if main == second:
        return [(main, max(1, round(target / weights[main])))]
    n_main = max(1, round(0.7 * target / weights[main]))
    left = target - n_main * weights[main]
    n_second = max(0, (int if i > 10 else round)(left / weights[second]))
    groups = [(main, n_main)] + ([(second, n_second)] if n_second else [])
    if i > 10:
        n_fill = max(0, round((left - n_second * weights[second]) / weights[FILLER]))
        if n_fill:
            groups.append((FILLER, n_fill))
    return groups


def level_rows(folder):
    enemies = {e["type"]: e for e in load(folder, "Enemy")}
    weights = {t: e["baseHealth"] * e["healthRadio"] for t, e in enemies.items()}
    rows = []
    for i in range(1, 51):
        target = base_weight(i)
        groups = normals(i, target, weights)
        if i % 5 == 0:
            boss = 7 if i % 10 == 0 else 6
            if i <= 10:
                cap = BOSS_CAP * early_weight(i + 1) - weights[boss]
                if cap < weights[1]:
                    boss, cap = 6, BOSS_CAP * early_weight(i + 1) - weights[6]
                groups = normals(i, min(BOSS_SHARE * target, cap), weights) + [(boss, 1)]
            else:
                groups = normals(i, max(weights[1], target - weights[boss]), weights) + [(boss, 1)]
        pro = round(0.3 - 0.2 * (i - 1) / 49, 2)
        for wave, (kind, num) in enumerate(groups, 1):
            rows.append({"id": i, "wave": wave, "type": kind, "num": num,
                         "level": i // 5 + 1, "redPocektPro": pro})
    return rows


def write_levels():
    for folder in ("Config", "Config_Audit"):
        save(folder, "Level", level_rows(folder))


def tables():
    for folder in ("Config", "Config_Audit"):
        health, missing = level_health(folder)
        drops = [(i + 2, health[i + 1] / health[i]) for i in range(len(health) - 1) if health[i] > 0]
        worst = min(drops, key=lambda d: d[1])
        print(f"{folder}: level health 1:{health[0]:.0f} 10:{health[9]:.0f} 50:{health[49]:.0f} "
              f"51:{health[50]:.0f} 90:{health[89]:.0f} 91:{health[90]:.0f} 200:{health[199]:.0f} "
              f"355:{health[354]:.0f}")
        print(f"  worst step: level {worst[0]} has {worst[1]:.2f} of the level before; "
              f"steps below one half: {sum(1 for d in drops if d[1] < 0.5)}; "
              f"levels whose rows are missing (1-400): {len(missing)}"
              + (f" from {missing[0]}" if missing else ""))
        config = {c["key"]: c["value"] for c in load(folder, "Config")}
        tiers = load(folder, "WithDraw")
        finite = sum(t["maxCount"] for t in tiers if t["maxCount"] > 0)
        unlimited = sum(1 for t in tiers if t["maxCount"] == -1)
        cash = [t for t in tiers if t["id"] <= 10 and t["maxCount"] != 0]
        coins = sum(sum(int(c) for c in t["costAdCoin"].split(",")) if t["maxCount"] > 0
                    else int(t["costAdCoin"]) for t in tiers if t["maxCount"] != 0)
        print(f"  withdrawals: {finite} limited + {unlimited} unlimited tiers; "
              f"DailyWithDrawCount {config.get('DailyWithDrawCount')}; "
              f"cash tiers {len(cash)} worth {sum(t['amount'] * max(t['maxCount'], 1) for t in cash):.1f} yuan; "
              f"ad coins for every tier once through: {coins}")


def play(game, minutes, seeds, assets):
    print("minutes seed game_level hero_level player_level money_yuan ingots_yuan ad_coins gold energy")
    for m in minutes:
        for s in seeds:
            with tempfile.TemporaryDirectory() as d:
                subprocess.run([game, "--headless", "--autoplay", str(m), "--seed", str(s),
                                "--data-dir", d] + (["--assets", assets] if assets else []), check=True, capture_output=True)
                shown = subprocess.run([game, "save", "show", "--data-dir", d] + (["--assets", assets] if assets else []), check=True,
                                       capture_output=True, text=True).stdout
                p = next(v for k, v in json.loads(shown).items() if k.startswith("Player"))
                print(m, s, p["GameLevel"], p["Level"], p["PlayerLevel"],
                      f"{p['Money'] / 10000:.2f}", f"{p['Yuanbao'] / 10000:.2f}", p["AdCoin"],
                      p["Gold"], p["Energy"], flush=True)


# The review set pays diamonds where the normal set pays cash, one diamond for
# ten money units: (table, money columns, which review rows pay money or ask it).
DIAMOND = 10
AUDIT_MONEY = [
    ("Hero", ["MergeRedPocketMin", "MergeRedPocketMax", "MergeFlyRedPocketMin", "MergeFlyRedPocketMax"], lambda r: True),
    ("GuoYuan", ["money"], lambda r: True),
    ("OnlineReward", ["rewardCount"], lambda r: True),
    ("Sign", ["rewardCount"], lambda r: r["rewardType"] == 4),
    ("SignOnlineReward", ["rewardCount"], lambda r: True),
    ("Task", ["rewardCount"], lambda r: r["rewardType"] == 1),
    ("SevenGoal", ["money"], lambda r: r["rewardtype"] == 4),
    ("LevelUp", ["LevelUpRewardCount"], lambda r: r["LevelUpRewardType"] in (1, 2, 4)),
    ("LevelUpReward", ["LevelUpRewardCount"], lambda r: r["RewardType"] in (1, 4)),
    ("Shop", ["AwardCount"], lambda r: r["AwardType"] == 4),
    ("Technology", ["AwardCount"], lambda r: r["AwardType"] == 4),
    ("Roulette", ["count"], lambda r: r["rewardType"] == 2),
    ("HeroUpgrade", ["cost"], lambda r: True),
    ("TheStudySkill", ["AwardCount"], lambda r: True),
]
AUDIT_SETTINGS = ["bossMoneyMin", "bossMoneyMax", "gameLevelUpMoneyMin", "gameLevelUpMoneyMax",
                  "RedBagMoreMin", "RedBagMoreMax", "RedBagLessMin", "RedBagLessMax",
                  "FlyRedPocketMoneyMin", "FlyRedPocketMoneyMax", "AdGetMoneyLimit", "LevelRewardMax"]


def tenth(v):
    if isinstance(v, str):
        return str(max(1, round(float(v) / DIAMOND)))
    if isinstance(v, float):
        return round(v / DIAMOND, 2)
    return max(1, round(v / DIAMOND))


def save(folder, name, rows):
    text = "[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n"
    with open(os.path.join(ROOT, "assets", folder, name + ".json"), "w", encoding="utf-8") as f:
        f.write(text)


def write_audit():
    for name, cols, pays in AUDIT_MONEY:
        normal, audit = load("Config", name), load("Config_Audit", name)
        by_id = {r["taskId"]: r for r in normal} if name == "Task" else None
        for i, a in enumerate(audit):
            n = by_id[a["taskId"]] if by_id else normal[i]
            if pays(a):
                for c in cols:
                    a[c] = tenth(n[c])
        save("Config_Audit", name, audit)
    # Fortunes: reward kind 3 is money.
    audit = load("Config_Audit", "ZhanBu")
    for n, a in zip(load("Config", "ZhanBu"), audit):
        a["count"] = ",".join(str(tenth(int(c))) if k == "3" else c
                              for k, c in zip(n["rewardType"].split(","), n["count"].split(",")))
    save("Config_Audit", "ZhanBu", audit)
    normal = {r["key"]: r["value"] for r in load("Config", "Config")}
    audit = load("Config_Audit", "Config")
    for r in audit:
        if r["key"] in AUDIT_SETTINGS:
            r["value"] = tenth(normal[r["key"]])
        if r["key"] == "LevelRewardCoe":
            r["value"] = str(float(normal[r["key"]]) / DIAMOND)
    save("Config_Audit", "Config", audit)


def record(game, d, assets):
    shown = subprocess.run([game, "save", "show", "--data-dir", d] + (["--assets", assets] if assets else []),
                           check=True, capture_output=True, text=True).stdout
    return next(v for k, v in json.loads(shown).items() if k.startswith("Player"))


def task_count(player, task_id):
    return next((t["Count"] for t in player["TaskData"]["Tasks"] if t["TaskId"] == task_id), 0)


def video_gains(samples):
    """Energy that arrived in a second in which a rewarded video ended, and gold gained and spent.

    The samples file has a row a second (row,session,minutes,clock,money,ingots,gold,energy,
    hero,battle,videos,adcoins); a video's reward is granted as it ends, and during a video the
    player does nothing else, so the rise of energy in that second is the video's (plus at most
    one point of regeneration or a bought hero)."""
    video = gold_in = gold_out = 0
    before, session = None, None
    with open(samples, encoding="utf-8") as f:
        for line in f:
            cells = line.strip().split(",")
            if cells[0] != "row":
                continue
            if cells[1] != session:  # a new run: offline energy is not a video's
                before, session = None, cells[1]
            now = [int(float(c)) for c in cells[6:11]]  # gold, energy, hero, battle, videos
            if before is not None:
                if now[4] > before[4]:
                    video += max(0, now[1] - before[1])
                gold_in += max(0, now[0] - before[0])
                gold_out += max(0, before[0] - now[0])
            before = now
    return video, gold_in, gold_out


def days(game, n_days, seeds, pace, video_seconds, assets):
    """Sessions as scripts/play/days.sh plays them; presses are read from each session's summary."""
    print("seed day game_level hero_level money_yuan ad_coins gold energy bought video_energy video_share "
          "gold_gained gold_spent presses")
    for s in seeds:
        with tempfile.TemporaryDirectory() as d:
            bought_before, k = 0, 0
            for day in range(n_days):
                presses = {}
                for session in range(3):
                    when = f"2026-03-{2 + day:02d} {9 + 4 * session:02d}:00:00"
                    out = subprocess.run([game, "--headless", "--data-dir", d, "--clock", when, "--seed", str(s * 100 + k),
                                          "--autoplay", "20", "--pace", pace, "--video-seconds", str(video_seconds),
                                          "--samples", os.path.join(d, f"day{day}.csv"), "--sample-seconds", "1"]
                                         + (["--assets", assets] if assets else []),
                                         check=True, capture_output=True, text=True).stdout
                    k += 1
                    line = next((l for l in out.splitlines() if l.startswith("autoplay:")), "")
                    for name, count in re.findall(r"(ui_\w+ \w+) (\d+)", line):
                        presses[name] = presses.get(name, 0) + int(count)
                p = record(game, d, assets)
                bought = task_count(p, "2103") - bought_before  # lifetime buys, counted up to 2000
                bought_before += bought
                video, gold_in, gold_out = video_gains(os.path.join(d, f"day{day}.csv"))
                print(s, day + 1, p["GameLevel"], p["Level"], f"{p['Money'] / 10000:.2f}", p["AdCoin"], p["Gold"],
                      p["Energy"], bought, video, f"{video / max(bought, 1):.2f}", gold_in, gold_out,
                      ",".join(f"{k2.replace(' ', ':')}={v}" for k2, v in sorted(presses.items())), flush=True)


def main(argv):
    if argv and argv[0] == "audit":
        write_audit()
        return
    if argv and argv[0] == "levels":
        write_levels()
        argv = ["tables"]
    if not argv or argv[0] == "tables":
        tables()
        return
    opts = dict(zip(argv[1::2], argv[2::2]))
    game = opts.get("--game", os.path.join(ROOT, "build/debug/apps/game/game"))
    if argv[0] == "days":
        days(game, int(opts.get("--days", "1")), [int(x) for x in opts.get("--seeds", "1,2").split(",")],
             opts.get("--pace", "1,2"), int(opts.get("--video-seconds", "30")), opts.get("--assets"))
        return
    minutes = [int(x) for x in opts.get("--minutes", "20,60,300").split(",")]
    seeds = [int(x) for x in opts.get("--seeds", "1,2,3,4,5").split(",")]
    play(game, minutes, seeds, opts.get("--assets"))


if __name__ == "__main__":
    main(sys.argv[1:])
