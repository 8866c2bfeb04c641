// A full telephone list as people keep one, for the benchmarks: the same entries wherever a
// benchmark needs a list, so that figures from different benchmarks speak of one list.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "scenario.h"

namespace vp::bench {

// One entry of a list as people keep them: surname first, the first letters varying from
// one entry to the next, in no order. The first 312 are all different.
struct Person {
    std::string name, description, number;
};

inline Person person(int i) {
    static constexpr std::array<const char*, 52> surnames = {
        "Abbott",   "Baker",     "Carter",    "Dalton",  "Ellis",    "Fischer",   "Garcia",  "Hughes",   "Ingram",
        "Jensen",   "Keller",    "Lambert",   "Morales", "Nakamura", "Olsen",     "Porter",  "Quinn",    "Romero",
        "Schmidt",  "Turner",    "Underwood", "Vasquez", "Walsh",    "Xiong",     "Young",   "Zimmer",   "Archer",
        "Brennan",  "Castillo",  "Doyle",     "Evans",   "Fleming",  "Gallagher", "Holt",    "Iverson",  "Jacobs",
        "Kowalski", "Lindqvist", "Murphy",    "Novak",   "Ortega",   "Pham",      "Ramirez", "Sullivan", "Tanaka",
        "Ulrich",   "Vogel",     "Weber",     "Yilmaz",  "Zhang",    "Moreau",    "Bianchi"};
    static constexpr std::array<const char*, 30> firstNames = {
        "Ruth",  "James", "Maria", "Chen",  "Olga",  "Peter", "Amara", "Lars",  "Sofia", "Tom",
        "Ines",  "Yusuf", "Grace", "Marek", "Hana",  "David", "Elena", "Kofi",  "Anna",  "Ravi",
        "Julia", "Omar",  "Nina",  "Pablo", "Freya", "Kenji", "Lucia", "Mateo", "Zoe",   "Bruno"};
    static constexpr std::array<const char*, 12> notes = {"Dentist, Main Street",
                                                          "Plumber - evenings only",
                                                          "Sister-in-law",
                                                          "Accountant (taxes)",
                                                          "Garage: the blue Volvo",
                                                          "School office",
                                                          "Landlord",
                                                          "Piano teacher, Tuesdays",
                                                          "Vet - emergencies 24h",
                                                          "Old colleague from Leeds",
                                                          "Book club",
                                                          "Insurance agent"};
    const size_t s = static_cast<size_t>(i) % surnames.size();
    const size_t f = (static_cast<size_t>(i) / surnames.size() + 7 * static_cast<size_t>(i)) % firstNames.size();
    std::string digits = std::to_string(1000 + (i * 7919) % 9000);
    return {std::string(surnames[s]) + ", " + firstNames[f], notes[static_cast<size_t>(i) % notes.size()],
            "(" + std::to_string(201 + (i * 37) % 700) + ") 555-" + digits};
}

// The people of a full list in the order the list holds them: shuffled, so neighbours
// differ in their first letters and a sort has work to do.
inline std::vector<Person> fullListPeople(int count = 300) {
    std::vector<Person> people;
    for (int i = 0; i < count; ++i) people.push_back(person((i * 7919) % count));
    return people;
}

inline std::string listFileOf(const std::vector<Person>& people) {
    std::string text;
    for (const Person& p : people) text += vp::test::listEntry(p.name, p.description, p.number);
    return text;
}

}  // namespace vp::bench
