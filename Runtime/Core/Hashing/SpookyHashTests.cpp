// SpookyHash V2 against values of the public-domain reference
// implementation: messages of n bytes, byte i = (i + 128) mod 256, on the
// short path (below 192 bytes, every remainder kind) and the long one.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Hashing/SpookyHash.h"

// Each row is run through all three public functions on the same message, so the cuts to 64 and 32
// bits are checked along with the full hash. The expected numbers are fixed: a change to a
// rotation amount, to the order of steps or to the handling of the tail shows up here as a
// mismatch, and the lengths that fail point to the branch concerned.
TEST(SpookyHash, MatchesTheReferenceValues)
{
    // The three results of a row do not share their seeds. hash1 and hash2 come from seed1 and
    // seed2 together, hash64 from seed1 used for both, and hash32 from the low half of seed1 used
    // for both. The rows are filled by position, so the order of these fields must match the
    // columns.
    struct Case { size_t length; uint64_t seed1, seed2, hash1, hash2, hash64; uint32_t hash32; };
    // The same 21 lengths are repeated for three seed pairs. 0 to 15 hit both ends of each tail
    // branch: 1 and 3, 4 and 7, 8 and 11, 12 and 15. 16 takes the 16-byte step and leaves nothing,
    // 31 leaves 15, 32 is one full round, and 191 is the longest short message. From 192 on, 192
    // and 288 are whole blocks, 193 and 289 have one byte more, 287 leaves the largest tail of 95,
    // and 294 leaves 6.
    const Case cases[] = {
        { 0, 0x0000000000000000ull, 0x0000000000000000ull, 0x232706fc6bf50919ull, 0x8b72ee65b4e851c7ull, 0x232706fc6bf50919ull, 0x6bf50919u },
        { 1, 0x0000000000000000ull, 0x0000000000000000ull, 0xa3bf77d970de1d26ull, 0x7585c07813503b1bull, 0xa3bf77d970de1d26ull, 0x70de1d26u },
        { 3, 0x0000000000000000ull, 0x0000000000000000ull, 0x9451e1c935bc5fbfull, 0xfd23534bcc295620ull, 0x9451e1c935bc5fbfull, 0x35bc5fbfu },
        { 4, 0x0000000000000000ull, 0x0000000000000000ull, 0x4dae92af8223b279ull, 0x53535d4244ba2f65ull, 0x4dae92af8223b279ull, 0x8223b279u },
        { 7, 0x0000000000000000ull, 0x0000000000000000ull, 0x1db2ef15f9f1a233ull, 0x5ca241e95b7495e1ull, 0x1db2ef15f9f1a233ull, 0xf9f1a233u },
        { 8, 0x0000000000000000ull, 0x0000000000000000ull, 0x65314472ee193982ull, 0xef2a350432174b2aull, 0x65314472ee193982ull, 0xee193982u },
        { 11, 0x0000000000000000ull, 0x0000000000000000ull, 0xaca7c8509ed60886ull, 0x9da172f57c48fa06ull, 0xaca7c8509ed60886ull, 0x9ed60886u },
        { 12, 0x0000000000000000ull, 0x0000000000000000ull, 0xa8f791b35f23d1daull, 0xa13de5a092ad7b9eull, 0xa8f791b35f23d1daull, 0x5f23d1dau },
        { 15, 0x0000000000000000ull, 0x0000000000000000ull, 0x68e09c3383ec01f9ull, 0x03fc84b7e6beb112ull, 0x68e09c3383ec01f9ull, 0x83ec01f9u },
        { 16, 0x0000000000000000ull, 0x0000000000000000ull, 0x8d4789b8f274736cull, 0x571fc8b06e34f05dull, 0x8d4789b8f274736cull, 0xf274736cu },
        { 31, 0x0000000000000000ull, 0x0000000000000000ull, 0xf99c41b7027bca7cull, 0xb7f22776b43a1e77ull, 0xf99c41b7027bca7cull, 0x027bca7cu },
        { 32, 0x0000000000000000ull, 0x0000000000000000ull, 0x8382f14fe5cfc8b6ull, 0x97bee62a5b8d415eull, 0x8382f14fe5cfc8b6ull, 0xe5cfc8b6u },
        { 42, 0x0000000000000000ull, 0x0000000000000000ull, 0x7d30437550777c74ull, 0x7b398925b12c2c7aull, 0x7d30437550777c74ull, 0x50777c74u },
        { 63, 0x0000000000000000ull, 0x0000000000000000ull, 0x80b5f47809c1afb4ull, 0xef2b6c7857aee941ull, 0x80b5f47809c1afb4ull, 0x09c1afb4u },
        { 191, 0x0000000000000000ull, 0x0000000000000000ull, 0x57067b56e13d9e19ull, 0x2f4af0dc8be304d6ull, 0x57067b56e13d9e19ull, 0xe13d9e19u },
        { 192, 0x0000000000000000ull, 0x0000000000000000ull, 0x246ed6ee77e012bdull, 0xd3aeed226839e477ull, 0x246ed6ee77e012bdull, 0x77e012bdu },
        { 193, 0x0000000000000000ull, 0x0000000000000000ull, 0x2cc90c582d05114cull, 0x8d535d63e790b65cull, 0x2cc90c582d05114cull, 0x2d05114cu },
        { 287, 0x0000000000000000ull, 0x0000000000000000ull, 0xae8b1714c22c642dull, 0x40c6aadcaa589c12ull, 0xae8b1714c22c642dull, 0xc22c642du },
        { 288, 0x0000000000000000ull, 0x0000000000000000ull, 0x4371099947880140ull, 0x34556b92bc6745a9ull, 0x4371099947880140ull, 0x47880140u },
        { 289, 0x0000000000000000ull, 0x0000000000000000ull, 0x610e479efbff3becull, 0x6a1be22c1321d387ull, 0x610e479efbff3becull, 0xfbff3becu },
        { 294, 0x0000000000000000ull, 0x0000000000000000ull, 0x4c39008b86579103ull, 0x2fd14ee8a9c3b08full, 0x4c39008b86579103ull, 0x86579103u },
        { 0, 0x0000000000000001ull, 0x0000000000000002ull, 0xeec07ed910bce07aull, 0xfce8383cffab081dull, 0x73664ede633da567ull, 0x633da567u },
        { 1, 0x0000000000000001ull, 0x0000000000000002ull, 0xbdc0ee8aff23835cull, 0x486679d59b7e65b8ull, 0x6097c96f3c3cb42aull, 0x3c3cb42au },
        { 3, 0x0000000000000001ull, 0x0000000000000002ull, 0x454c56868b622229ull, 0xf1f733a222062452ull, 0xe1191c22f07d18dbull, 0xf07d18dbu },
        { 4, 0x0000000000000001ull, 0x0000000000000002ull, 0x194edf87d22dd922ull, 0x34ea72a436cfefd7ull, 0xd1e1b8c5a3bc8851ull, 0xa3bc8851u },
        { 7, 0x0000000000000001ull, 0x0000000000000002ull, 0x19b4fc46322d84fbull, 0xf8e65df92ded60ceull, 0x212ed8cf324c245aull, 0x324c245au },
        { 8, 0x0000000000000001ull, 0x0000000000000002ull, 0x7754c7bcdc6d2b58ull, 0xca035a52b806b762ull, 0x4ba9cfa30d6883c9ull, 0x0d6883c9u },
        { 11, 0x0000000000000001ull, 0x0000000000000002ull, 0x300ccfe71d095513ull, 0x2ec5db9d0fa448b4ull, 0x74f18b4f6bfcd6b5ull, 0x6bfcd6b5u },
        { 12, 0x0000000000000001ull, 0x0000000000000002ull, 0xe5c85b9cf4ef7208ull, 0xbf18bc76b38f39e7ull, 0x77f4ede8e1609c5full, 0xe1609c5fu },
        { 15, 0x0000000000000001ull, 0x0000000000000002ull, 0x2c05115f57396564ull, 0x180f4cdfb0236658ull, 0x77dcb4202ad22e34ull, 0x2ad22e34u },
        { 16, 0x0000000000000001ull, 0x0000000000000002ull, 0x76400fa5de60dc9eull, 0x20d4cc6fe2f0c91full, 0x5ac1a09339dfd79bull, 0x39dfd79bu },
        { 31, 0x0000000000000001ull, 0x0000000000000002ull, 0xa37f0f431aa80b93ull, 0xbac0f1fb3f9d2068ull, 0xdf84e7025a5e4952ull, 0x5a5e4952u },
        { 32, 0x0000000000000001ull, 0x0000000000000002ull, 0xb0de698d892b6019ull, 0xc74942cca9237d5aull, 0x2b17e415024b5387ull, 0x024b5387u },
        { 42, 0x0000000000000001ull, 0x0000000000000002ull, 0x9b600d61036f2ca1ull, 0x0e2770cd3596fefcull, 0x8a2a054f82629e6dull, 0x82629e6du },
        { 63, 0x0000000000000001ull, 0x0000000000000002ull, 0x747544cdb608d994ull, 0x7201e439e03b18c2ull, 0xa5220cf08215019bull, 0x8215019bu },
        { 191, 0x0000000000000001ull, 0x0000000000000002ull, 0xc38baea1355b908aull, 0x067b455e96a87991ull, 0xf1681fa07d36b45bull, 0x7d36b45bu },
        { 192, 0x0000000000000001ull, 0x0000000000000002ull, 0xad06b6e303746394ull, 0x15f711999ac12196ull, 0xf291cb4901a17998ull, 0x01a17998u },
        { 193, 0x0000000000000001ull, 0x0000000000000002ull, 0xb5cd3cccd1e1f5ceull, 0xa8a821e7844560d6ull, 0x81123f41fc2bbebbull, 0xfc2bbebbu },
        { 287, 0x0000000000000001ull, 0x0000000000000002ull, 0x154ea3ee01f84504ull, 0xf6ece035c6af7f59ull, 0x16eed1af35c836beull, 0x35c836beu },
        { 288, 0x0000000000000001ull, 0x0000000000000002ull, 0x8bbabe5c70ce9e11ull, 0x2e4bb820017b074dull, 0x3d8bf4adde83bba8ull, 0xde83bba8u },
        { 289, 0x0000000000000001ull, 0x0000000000000002ull, 0x9c38da3c09560188ull, 0xcb9b622d2f9bba68ull, 0x9e874979fb3ba880ull, 0xfb3ba880u },
        { 294, 0x0000000000000001ull, 0x0000000000000002ull, 0xe51542724adf013bull, 0x692cd5f97a26061eull, 0xe0aa18e825409c27ull, 0x25409c27u },
        { 0, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0xff5a2ae08aaee8bcull, 0x6ef01cb5de726820ull, 0x696695f3118dab5aull, 0xcfe4a947u },
        { 1, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0xf031ae58f68dabaaull, 0x673dde93e344fe97ull, 0xf7c2fd98e6197107ull, 0x329226f6u },
        { 3, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0xc9225f1ba06249c5ull, 0x3e00228aa413b93bull, 0x2fe88c3bf362a4baull, 0x7f7bb8b5u },
        { 4, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0x4fe0051321b09e35ull, 0xbf83d6d02a6dd400ull, 0x78c9053da5847306ull, 0x91d0422cu },
        { 7, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0xb9a0e63c2b25df39ull, 0xd267b6b9ebdb3748ull, 0x1b4a4d0506728cf5ull, 0xa3ec3f1cu },
        { 8, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0xfd3d4800e80aeba1ull, 0x6194b205f2a88cc1ull, 0x0544fa134dcf79deull, 0xf3230fe1u },
        { 11, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0x30a64f5a51b7d655ull, 0x4ef4195730bb87f6ull, 0xe6ac39752d3f9453ull, 0xf127dfa5u },
        { 12, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0x83e283abcc544711ull, 0x3315bfb17fe7c1e4ull, 0x437ef871b94c0c1bull, 0x2d84ce93u },
        { 15, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0xcda231517e294418ull, 0xdda311765874255full, 0x24f4302405650f9full, 0xd5d23c2du },
        { 16, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0xfb33e852d6f632baull, 0x2ea96416a0a39523ull, 0x62b33d96aad70975ull, 0xabd0cb91u },
        { 31, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0xa5f1786b4220c8e0ull, 0x86b06258a90d2f09ull, 0xb796e831122f9681ull, 0x5a884a6du },
        { 32, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0x9d89a69c54ce480aull, 0xe417b01e565ba33bull, 0x832a484723487be9ull, 0xe8bf7bc7u },
        { 42, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0x4de406c91b7b3f01ull, 0xfcd7ee8070b66989ull, 0x927d732b54ed8183ull, 0xefd0339fu },
        { 63, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0xf90cdcd8f98b5741ull, 0x399e8ad00a1ad4b4ull, 0x38cc33b060ef1f75ull, 0x97d4272du },
        { 191, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0x24d9bcb6dd496fdeull, 0x9e4c37e976e4d83aull, 0x624dbd74c0e96016ull, 0x9a73860au },
        { 192, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0x1364fc6928dda2beull, 0xb75ba05d65821f07ull, 0x358ef03eb5829191ull, 0xac2f47fcu },
        { 193, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0x7955197672e7a60bull, 0x0984bbcf0aba94e5ull, 0x203ad4eba7db4cb2ull, 0xa694c998u },
        { 287, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0x855343417c2fb58eull, 0x83285fc41fc20ca6ull, 0xe11a4b8f0e3cdf71ull, 0xadc291adu },
        { 288, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0x2359174c047c664eull, 0xba91bbbd48cef07dull, 0x5aaea08c529e246full, 0xa0945f9bu },
        { 289, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0x351eb7c18d52ef12ull, 0xd0e7c50d5dd100b6ull, 0xfe4daa8b4b1d12b4ull, 0x0b2326bdu },
        { 294, 0xdeadbeefdeadbeefull, 0x0123456789abcdefull, 0xd2c790d471a76fa7ull, 0x85089389bde82825ull, 0x0aed6729871342ecull, 0xae742c10u },
    };
    // With both seeds 0, hash64 equals hash1, as the two calls are then the same. With seeds 1 and
    // 2 they differ, which shows that the second seed matters. In these two groups hash32 is the
    // low half of hash64. In the third group it is not, because seed1 loses its upper half on the
    // way into the 32-bit function.
    for (const Case& c : cases)
    {
        // The checks below do not stop at a failure and do not name their row, so the trace adds
        // length and seeds to each message. The seeds are printed in decimal, unlike in the table.
        SCOPED_TRACE(testing::Message() << c.length << " bytes, seeds " << c.seed1 << ", " << c.seed2);
        // One byte of offset: reads need no alignment.
        std::vector<uint8_t> storage(c.length + 1);
        // The extra byte in front also keeps the vector from being empty at length 0, so adding 1
        // to data() still gives a valid pointer, one past the last element. The message ends where
        // the vector ends, so a read beyond the message would leave the vector's elements.
        uint8_t* message = storage.data() + 1;
        // The values start at 128 and wrap to 0 at i = 128. Up to that length each byte has its
        // top bit set, so a tail byte widened with its sign instead of zeros would change the
        // hash. Neighbouring bytes differ, so swapping two of them is noticed as well.
        for (size_t i = 0; i < c.length; ++i)
            message[i] = static_cast<uint8_t>(i + 128);
        // The call reads the seeds from these variables and leaves the hash in them, so they are
        // set afresh for each row; the table itself is const.
        uint64_t hash1 = c.seed1;
        uint64_t hash2 = c.seed2;
        SpookyHash128(message, c.length, &hash1, &hash2);
        // Both halves are compared, since the functions below return bits of the first half alone
        // and would not notice a wrong second one.
        EXPECT_EQ(c.hash1, hash1);
        EXPECT_EQ(c.hash2, hash2);
        // Takes the seed from the row, not from hash1, which no longer holds it after the call
        // above. seed2 plays no part here.
        EXPECT_EQ(c.hash64, SpookyHash64(message, c.length, c.seed1));
        // The cast spells out the loss of the upper half: 0xdeadbeefdeadbeef becomes 0xdeadbeef,
        // which the function widens again to 0x00000000deadbeef for both seeds. Seeds 0 and 1 pass
        // through unchanged.
        EXPECT_EQ(c.hash32, SpookyHash32(message, c.length, static_cast<uint32_t>(c.seed1)));
    }
}
