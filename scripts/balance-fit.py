#!/usr/bin/env python3
"""Reads a balance table (what `quiverclash --headless --balance` prints) and the mission table, and
proposes per-mission changes toward a smooth curve.

    scripts/balance-fit.py TABLE.txt [--missions content/data/Missions.json] [--window 4]
                           [--threshold 6] [--edits 2]

How it works:
- Target: for each skill, the win rate a mission should have, a local straight line through its
  neighbours' rates (missions m-window..m+window, the mission itself left out, weighted by attempts).
- Kind model: per skill, log(win rate) = sum over the mission's rounds of the round's cost (its enemy
  kind and its obstacle), fitted by least squares; each kind's cost is its tier's mean cost for its
  role (ordinary or boss) plus a deviation pulled toward 0, so a kind met in one mission is not fitted
  to that mission's noise.
- Proposal: for every mission lying further than the threshold (points) from its target at some skill,
  the single edits (a round's kind swapped for another of the same tier and role, an obstacle set or
  removed, an ordinary round dropped or added) are scored by how close the mission's rate, moved by
  the model's change, comes to the target at every skill; the best ones are applied greedily.
It only proposes: check every change with the simulator.
"""
import argparse
import json
import math
import re
import sys

OBSTACLES = {0: "", 1: "saw", 2: "wood", 3: "rope"}
TIER_STARTS = [1, 9, 19, 31, 43, 53]
FIXED_MISSIONS = {1}  # fixed-seed tests depend on its outcome
MIN_ROUNDS, MAX_ROUNDS = 3, 6


def parse_table(path):
    """{skill: {mission: (wins, attempts)}}"""
    skills, rows = [], {}
    with open(path) as f:
        for line in f:
            if line.startswith("mission") and "skill" in line:
                skills = [float(s) for s in re.findall(r"skill ([0-9.]+)", line)]
                rows = {s: {} for s in skills}
                continue
            m = re.match(r"\s*(\d+)\s*\|(.*)", line)
            if not m or not skills:
                continue
            cells = m.group(2).split("|")
            for s, cell in zip(skills, cells):
                wa = re.search(r"(\d+)/(\d+)", cell)
                if wa:
                    rows[s][int(m.group(1))] = (int(wa.group(1)), int(wa.group(2)))
    if not skills:
        sys.exit(f"{path}: no balance table found")
    return rows


def tier_of(mission):
    return max(i for i, start in enumerate(TIER_STARTS) if mission >= start)


def rounds_of(mission):
    return [(e["_name"], e["obstacles"]) for e in mission["enemyInfos"]]


def rate(wins, attempts):
    # Half a win and half a loss more, so 0 % and 100 % stay finite in the log.
    return (wins + 0.5) / (attempts + 1.0)


class KindModel:
    """-log(per-attempt win rate) as a sum of per-round costs, for one skill. A kind's cost is kept at 0
    or more and pulled toward the mean of its tier and role, so a kind met in one mission is not
    fitted to that mission's noise; an obstacle may help or hurt."""

    def __init__(self, missions, data, ridge=3.0, sweeps=300):
        self.roles = {}  # kind -> (tier, is_boss)
        for i, mission in enumerate(missions, 1):
            rs = rounds_of(mission)
            for j, (kind, _) in enumerate(rs):
                self.roles.setdefault(kind, (tier_of(i), j == len(rs) - 1))
        self.names = sorted(self.roles) + [1, 2, 3]
        self.index = {n: i for i, n in enumerate(self.names)}
        rows = []
        for m, (w, att) in data.items():
            if att == 0 or m > len(missions):
                continue
            p = rate(w, att)
            weight = min(att * p / max(1.0 - p, 0.02), 400.0)
            rows.append((self.features(rounds_of(missions[m - 1])), -math.log(p), weight))
        n = len(self.names)
        self.coef = [0.1] * len(self.roles) + [0.0] * 3
        kinds = len(self.roles)
        for _ in range(sweeps):
            groups = {}
            for k, role in self.roles.items():
                groups.setdefault(role, []).append(self.coef[self.index[k]])
            mean = {g: sum(v) / len(v) for g, v in groups.items()}
            for i in range(n):
                num = den = 0.0
                for x, y, w in rows:
                    if i not in x:
                        continue
                    rest = y - sum(self.coef[j] * v for j, v in x.items() if j != i)
                    num += w * x[i] * rest
                    den += w * x[i] * x[i]
                if i < kinds:
                    g = mean[self.roles[self.names[i]]]
                    num += ridge * g
                    den += ridge
                    self.coef[i] = max(0.0, num / den) if den else 0.0
                else:
                    self.coef[i] = num / (den + 1e-3)

    def features(self, rounds):
        x = {}
        for kind, obstacle in rounds:
            i = self.index[kind]
            x[i] = x.get(i, 0.0) + 1.0
            if obstacle:
                i = self.index[obstacle]
                x[i] = x.get(i, 0.0) + 1.0
        return x

    def log_rate(self, rounds):
        return -sum(self.coef[i] * v for i, v in self.features(rounds).items())

    def cost(self, kind):
        return self.coef[self.index[kind]]

    def obstacle_cost(self, obstacle):
        return self.coef[self.index[obstacle]]


def targets(data, window):
    """Per mission: a smooth rate through its stretch, the running median over missions
    m-window..m+window (so one deep dip does not drag its neighbours' targets down), then averaged
    over m-2..m+2."""
    known = sorted(m for m in data if data[m][1] > 0)
    med = {}
    for m in known:
        near = sorted(rate(*data[n]) for n in known if abs(n - m) <= window)
        med[m] = near[len(near) // 2] if len(near) % 2 else (near[len(near) // 2 - 1] + near[len(near) // 2]) / 2
    out = {}
    for m in known:
        near = [med[n] for n in known if abs(n - m) <= 2]
        out[m] = min(0.995, max(0.005, sum(near) / len(near)))
    return out


def candidate_edits(rounds, mission, tier_kinds):
    tier = tier_of(mission)
    last = len(rounds) - 1
    for j, (kind, obstacle) in enumerate(rounds):
        role = (tier, j == last)
        for other in tier_kinds.get(role, []):
            if other != kind:
                new = list(rounds)
                new[j] = (other, obstacle)
                yield f"round {j + 1}: {kind} -> {other}", new
        for o in OBSTACLES:
            if o != obstacle:
                new = list(rounds)
                new[j] = (kind, o)
                yield f"round {j + 1}: obstacle {OBSTACLES[obstacle] or 'none'} -> {OBSTACLES[o] or 'none'}", new
        if j < last and len(rounds) > MIN_ROUNDS:
            yield f"drop round {j + 1} ({kind})", rounds[:j] + rounds[j + 1 :]
    if len(rounds) < MAX_ROUNDS:
        for other in tier_kinds.get((tier, False), []):
            yield f"add a round of {other} before the boss", rounds[:last] + [(other, 0)] + rounds[last:]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("table")
    ap.add_argument("--missions", default="content/data/Missions.json")
    ap.add_argument("--window", type=int, default=4)
    ap.add_argument("--threshold", type=float, default=6.0, help="points from the target that call for a change")
    ap.add_argument("--edits", type=int, default=2, help="most edits proposed per mission")
    ap.add_argument("--only", default="", help="missions to propose for, e.g. 2,3,9-12 (default all)")
    ap.add_argument("--write", help="write the mission table with the proposals applied to this file")
    args = ap.parse_args()
    only = set()
    for part in filter(None, args.only.split(",")):
        a, _, b = part.partition("-")
        only.update(range(int(a), int(b or a) + 1))

    rows = parse_table(args.table)
    with open(args.missions) as f:
        missions = json.load(f)["missions"]
    skills = sorted(rows)
    models = {s: KindModel(missions, rows[s]) for s in skills}
    goal = {s: targets(rows[s], args.window) for s in skills}

    tier_kinds = {}
    for kind, role in models[skills[0]].roles.items():
        tier_kinds.setdefault(role, []).append(kind)

    print("Kind costs, -log(round win rate) x 100 (larger is harder):")
    print("  kind          tier role  " + "  ".join(f"{s:>5}" for s in skills))
    m0 = models[skills[0]]
    for kind in sorted(m0.roles, key=lambda k: (m0.roles[k], k)):
        tier, boss = m0.roles[kind]
        costs = "  ".join(f"{100 * models[s].cost(kind):5.1f}" for s in skills)
        print(f"  {kind:13} {tier + 1:4} {'boss' if boss else 'ord ':4}  {costs}")
    for o in (1, 2, 3):
        costs = "  ".join(f"{100 * models[s].obstacle_cost(o):5.1f}" for s in skills)
        print(f"  obstacle {OBSTACLES[o]:4}           {costs}")
    print()

    def error(mission, log_shift):
        """Squared distance from the targets, each skill in its own standard errors."""
        total = 0.0
        for s in skills:
            if mission not in rows[s] or mission not in goal[s]:
                continue
            w, att = rows[s][mission]
            p = min(0.995, math.exp(math.log(rate(w, att)) + log_shift[s]))
            se = math.sqrt(max(p * (1 - p), 0.01) / max(att, 1))
            total += ((p - goal[s][mission]) / se) ** 2
        return total

    entry = {e["_name"]: e for mission in missions for e in mission["enemyInfos"]}
    proposed = [rounds_of(mission) for mission in missions]
    print("Missions off their targets (rate now -> target, points) and the proposed edits:")
    for m in range(1, len(missions) + 1):
        if only and m not in only:
            continue
        off = []
        for s in skills:
            if m in rows[s] and m in goal[s]:
                p = rate(*rows[s][m])
                off.append((s, p, goal[s][m]))
        if not off or max(abs(p - t) * 100 for _, p, t in off) < args.threshold:
            continue
        desc = ", ".join(f"{s:g}: {100 * p:.0f} -> {100 * t:.0f}" for s, p, t in off)
        print(f"mission {m:2} ({desc})")
        if m in FIXED_MISSIONS:
            print("    kept as it is: fixed-seed tests depend on it")
            continue
        rounds = rounds_of(missions[m - 1])
        base = {s: models[s].log_rate(rounds) for s in skills}
        shift = {s: 0.0 for s in skills}
        current = rounds
        best_err = error(m, shift)
        for _ in range(args.edits):
            best = None
            for label, new in candidate_edits(current, m, tier_kinds):
                trial = {s: models[s].log_rate(new) - base[s] for s in skills}
                e = error(m, trial)
                if e < best_err * 0.8 and (best is None or e < best[0]):
                    best = (e, label, new, trial)
            if not best:
                break
            best_err, label, current, shift = best
            moved = ", ".join(f"{s:g}: {100 * min(0.995, math.exp(math.log(rate(*rows[s][m])) + shift[s])):.0f}"
                              for s in skills if m in rows[s])
            print(f"    {label}  (predicted {moved})")
        if current == rounds:
            print("    no single edit comes closer")
        else:
            print("    now: " + " ".join(k + ("/" + OBSTACLES[o] if o else "") for k, o in current))
            proposed[m - 1] = current

    if args.write:
        # The table's own layout: one mission a line, fields in record order.
        lines = []
        for rounds in proposed:
            infos = [
                {"id": entry[k]["id"], "_name": k, "level": entry[k]["level"], "obstacles": o} for k, o in rounds
            ]
            lines.append(json.dumps({"enemyInfos": infos}, separators=(",", ":")))
        with open(args.write, "w") as f:
            f.write('{"missions":[\n' + ",\n".join(lines) + "\n]}\n")
        print(f"wrote {args.write}")


if __name__ == "__main__":
    main()
